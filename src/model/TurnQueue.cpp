#include "TurnQueue.h"

void CTurnQueue::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    Clear();
}

void CTurnQueue::Turn(CGameSession& session, int player, int direction)
{
    session.Apply({GameInput::Kind::Turn, 0, player, direction});
}

void CTurnQueue::Press(CGameSession& session, int player, int direction)
{
    if (player < 1 || player > kMaxPlayers)
        return;
    if (!m_bEnabled || !session.Game().m_bRunning) {
        Turn(session, player, direction);
        return;
    }
    Player& p = m_players[player - 1];
    if (!p.bTurnedThisTick) {
        p.bTurnedThisTick = true;
        p.nLast = direction;
        Turn(session, player, direction);
        return;
    }
    const int last = p.waiting.empty() ? p.nLast : p.waiting.back();
    if (direction == last || direction == Opposite(last) || p.waiting.size() >= kMaxWaiting)
        return;
    p.waiting.push_back(direction);
}

void CTurnQueue::AfterTick(CGameSession& session)
{
    for (int player = 1; player <= kMaxPlayers; ++player) {
        Player& p = m_players[player - 1];
        p.bTurnedThisTick = false;
        if (p.waiting.empty() || !session.Game().m_bRunning)
            continue;
        const int direction = p.waiting.front();
        p.waiting.pop_front();
        p.bTurnedThisTick = true;
        p.nLast = direction;
        Turn(session, player, direction);
    }
}

void CTurnQueue::Clear()
{
    for (Player& p : m_players)
        p = Player();
}
