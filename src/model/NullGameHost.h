// A host that shows nothing and never waits: for benchmarks and for tests
// that only look at the model or at one platform service. Its clock stands
// still; its random numbers are the game's own sequence.
#pragma once

#include "GameHost.h"
#include "Random.h"

class CNullGameHost : public IGameHost {
public:
    void DrawHead(int, int, const CBoardCell&) override {}
    void EraseCell(int, int) override {}
    void DrawFood(int, int) override {}
    void DrawScorePanel(int, const CBoardCell&, int) override {}
    void ShowStatus(const std::string&) override {}
    void ShowLink(const std::string&, bool) override {}
    void SetTickTimer(int intervalMs) override { timerMs = intervalMs; }
    void KillTickTimer() override { timerMs = 0; }
    void Wait(int) override {}
    std::time_t Now() override { return 0; }
    int Rand() override { return m_random.Next(); }

    int timerMs = 0;  // the running timer's interval, 0 when stopped

private:
    CRandom m_random;
};
