// Shared fixtures of the model suites: ASCII boards and an event log.
#pragma once

#include "Board.h"
#include "GameEvent.h"
#include "GamePlay.h"
#include "Random.h"
#include "StringTable.h"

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

// The game's events as short texts, in order ("head x y", "score player
// points", "status <text>", ...); the clock and the random source the tests
// hand a game are here too.
class CEventLog {
public:
    // Adds `events`; a cue is played on `game`'s snake, whose cue output
    // may log it.
    void Record(const GameEvents& events, CGamePlay* game = nullptr)
    {
        for (const GameEvent& event : events) {
            using Kind = GameEvent::Kind;
            switch (event.eKind) {
            case Kind::Head: Log("head", event.x, event.y); break;
            case Kind::Erase: Log("erase", event.x, event.y); break;
            case Kind::Food: Log("food", event.x, event.y); break;
            case Kind::ScorePanel: Log("score", event.nPlayer, event.nValue); break;
            case Kind::State: calls.push_back("status " + StateText(event)); break;
            case Kind::Link: calls.push_back("link " + LinkText(event.eLink)); break;
            case Kind::Cue:
                if (game)
                    game->Snake(event.nPlayer).PlayCue(event.nValue, 1);
                break;
            case Kind::Timer:
                timerMs = event.nValue;
                Log("timer", event.nValue);
                break;
            case Kind::KillTimer:
                timerMs = 0;
                calls.push_back("killtimer");
                break;
            case Kind::LevelPause:
                waitedMs += event.nValue;
                Log("wait", event.nValue);
                break;
            case Kind::Message: calls.push_back("message out of direction!!!"); break;
            }
        }
    }

    static std::string StateText(const GameEvent& event)
    {
        switch (event.eState) {
        case GameState::GameOver: return res::FormatString(res::IDS_GAME_OVER, event.nPlayer);
        case GameState::NextLevel: return res::LoadString(res::IDS_NEXT_LEVEL);
        default: return {};
        }
    }
    static std::string LinkText(LinkAction link)
    {
        switch (link) {
        case LinkAction::SendScore: return res::LoadString(res::IDS_TOPSCORE_LINK);
        case LinkAction::HomePage: return res::LoadString(res::IDS_HOMEPAGE);
        default: return {};
        }
    }

    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> calls;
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
