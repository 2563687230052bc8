// The food's random source: 0..32767 from a fixed start, never reseeded, so
// every run of the program draws the same sequence.
#pragma once

#include <cstdint>

class CRandom {
public:
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

    // The state the next number is drawn from: a game's replay starts from it.
    std::uint32_t State() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }

private:
    std::uint32_t m_state = 1;
};
