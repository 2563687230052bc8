#include "RecordedGame.h"

#include "Direction.h"
#include "GameSession.h"
#include "Replay.h"

#include <ctime>

namespace {

// Whether the cell one step from the person's head is free.
bool FreeAhead(CGameSession& session, int x, int y, int direction)
{
    return Step(x, y, direction) && session.Board().IsFreeInside(x, y);
}

// The person's turn before the next tick, or DirNone: towards the food when
// that way is free, else any free way when the way ahead is blocked.
int PersonTurn(CGameSession& session)
{
    CGamePlay& game = session.Game();
    CSnake& snake = game.Snake(1);
    int x = 0;
    int y = 0;
    CBoardCell head;
    if (snake.playerInfo.alive != 1 || !snake.GetHead(x, y, head))
        return DirNone;
    const int current = snake.playerInfo.direction;
    const int wanted = game.m_nFoodX < x   ? DirLeft
                       : game.m_nFoodX > x ? DirRight
                       : game.m_nFoodY < y ? DirUp
                                           : DirDown;
    if (wanted != current && wanted != Opposite(current) && FreeAhead(session, x, y, wanted))
        return wanted;
    if (FreeAhead(session, x, y, current))
        return DirNone;
    for (const int direction : {DirLeft, DirRight, DirUp, DirDown})
        if (direction != current && direction != Opposite(current) &&
            FreeAhead(session, x, y, direction))
            return direction;
    return DirNone;
}

}  // namespace

CRecordedGame PlayRecordedGame(int nPlayground, int nPlayers, int nMaxTicks,
                               const std::string& strName, bool bPauses, std::time_t tStart,
                               std::uint32_t nRandomState)
{
    if (tStart == 0)
        tStart = std::time(nullptr) - nMaxTicks / 8;
    std::time_t now = tStart;
    CGameSession session([&] { return now; });
    CGamePlay& game = session.Game();
    game.m_settings.nNumberOfUsers = nPlayers;
    game.m_settings.nPlaygroundSize = nPlayground;
    game.m_settings.nSnakeSpeed = 400;
    game.m_settings.nSnakeSound = 0;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        CPlayerInfo& info = game.Snake(player).playerInfo;
        info.playerType = player == 1 ? PersonPlayer : ComputerPlayer;
        info.name = player == 1 ? strName : std::string("Computer");
    }
    if (nRandomState != 0)
        session.Random().SetState(nRandomState);
    session.Apply({GameInput::Kind::Start});
    for (int tick = 0; tick < nMaxTicks && game.m_bRunning; ++tick) {
        const int turn = PersonTurn(session);
        if (bPauses && tick % 40 == 7) {
            session.Apply({GameInput::Kind::Pause});
            session.Apply({GameInput::Kind::Pause});
            session.Apply({GameInput::Kind::Resume});
        }
        if (turn != DirNone) {
            // A key pressed twice, or first the other way and then this one.
            if (bPauses && tick % 3 == 0)
                session.Apply({GameInput::Kind::Turn, 0, 1, tick % 2 ? turn : Opposite(turn)});
            session.Apply({GameInput::Kind::Turn, 0, 1, turn});
        }
        now = tStart + tick / 8;
        session.Tick();
        session.ClearEvents();
    }
    CRecordedGame recorded;
    recorded.strReplay = WriteReplay(ShortestReplay(RecordReplay(session, {0, 0, 0, 0})));
    recorded.nPersonScore = game.Snake(1).playerInfo.score;
    recorded.nTicks = session.TickCount();
    return recorded;
}
