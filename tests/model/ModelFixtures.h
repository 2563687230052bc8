// Shared fixtures of the model suites: ASCII boards and a recording host.
#pragma once

#include "Board.h"
#include "GameHost.h"
#include "Random.h"

#include <ctime>
#include <string>
#include <vector>

// Draws `rows` onto a board whose walls are the picture's outer frame:
// '#' wall (first/last row and column), 'o' an occupied cell, anything else free.
// The picture's top-left character is board position (left, top).
inline void LoadAsciiBoard(CBoard& board, const std::vector<std::string>& rows, int left = 1,
                           int top = 0)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    board.SetBounds(left, left + width - 1, top, top + height - 1);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (rows[r][c] == 'o')
                board.PutCell(left + c, top + r, CBoardCell(DirNone, DirNone, RGB(1, 2, 3)));
}

// Records every call in order as a short text; the clock and the random
// source are in the test's hands.
class CRecordingHost : public IGameHost {
public:
    void DrawHead(int x, int y, const CBoardCell&) override { Log("head", x, y); }
    void EraseCell(int x, int y) override { Log("erase", x, y); }
    void DrawFood(int x, int y) override { Log("food", x, y); }
    void DrawScorePanel(int player, const CBoardCell&, int score) override
    {
        Log("score", player, score);
    }
    void ShowStatus(const std::string& text) override { calls.push_back("status " + text); }
    void ShowLink(const std::string& text, bool) override { calls.push_back("link " + text); }
    void SetTickTimer(int ms) override
    {
        timerMs = ms;
        Log("timer", ms);
    }
    void KillTickTimer() override
    {
        timerMs = 0;
        calls.push_back("killtimer");
    }
    void Wait(int ms) override
    {
        waitedMs += ms;
        Log("wait", ms);
    }
    std::time_t Now() override { return now; }
    int Rand() override
    {
        if (!scriptedRand.empty()) {
            const int r = scriptedRand.front();
            scriptedRand.erase(scriptedRand.begin());
            return r;
        }
        return random.Next();
    }

    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<int> scriptedRand;
    std::time_t now = 1000;
    int timerMs = 0;
    int waitedMs = 0;
    CRandom random;

private:
    void Log(const char* what, int a, int b = 0)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};
