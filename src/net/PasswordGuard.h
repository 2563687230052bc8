// Slows down password guessing, per address: the first few wrong passwords
// are refused at once, each one after that only after a wait that doubles,
// and a hello from an address while it waits is refused unchecked. An
// address with no wrong password for a while starts afresh; a right one
// clears it. No socket, no clock of its own: times come in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class CPasswordGuard {
public:
    static constexpr int kFreeFailures = 3;
    static constexpr std::uint32_t kFirstWaitMs = 500;
    static constexpr std::uint32_t kLongestWaitMs = 60000;
    static constexpr std::uint32_t kForgetAfterMs = 10 * 60000;
    static constexpr std::size_t kMaxAddresses = 1024;

    // A wrong password from `address`: how long its refusal waits (0: none).
    std::uint32_t Failed(std::uint32_t address, std::uint32_t nowMs);
    void Succeeded(std::uint32_t address);
    // The address waits for a refusal: its hellos are not checked.
    bool IsWaiting(std::uint32_t address, std::uint32_t nowMs) const;

private:
    struct Record {
        int nFailures = 0;
        std::uint32_t nLastAt = 0;     // the last failure
        std::uint32_t nWaitUntil = 0;  // valid while bWaiting
        bool bWaiting = false;
    };

    std::map<std::uint32_t, Record> m_records;
};
