#include "ReplayPlayer.h"

#include <utility>

CReplayPlayer::CReplayPlayer(Replay replay, IGameHost& host, SnakeServices services)
    : m_replay(std::move(replay)),
      m_nNow(m_replay.nStartTime),
      m_session(
          host, [this] { return static_cast<std::time_t>(m_nNow); }, std::move(services))
{
    CGamePlay& game = m_session.Game();
    game.m_settings = m_replay.settings;
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.playerType = m_replay.types[player - 1];
    m_session.Random().SetState(m_replay.nRandomState);
}

void CReplayPlayer::Start() { ApplyInputs(0); }

bool CReplayPlayer::Step(std::string& error)
{
    if (IsDone())
        return true;
    for (; m_nNextChange < m_replay.clockChanges.size() &&
           m_replay.clockChanges[m_nNextChange].nTick == m_nTick;
         ++m_nNextChange)
        m_nNow = m_replay.clockChanges[m_nNextChange].nTime;
    if (!m_session.Game().m_bRunning || m_session.IsPaused()) {
        error = "the replay ticks where its game does not run";
        return false;
    }
    m_session.Tick();
    ++m_nTick;
    ApplyInputs(m_nTick);
    return true;
}

void CReplayPlayer::ApplyInputs(std::uint32_t tick)
{
    for (; m_nNextInput < m_replay.inputs.size() && m_replay.inputs[m_nNextInput].nTick == tick;
         ++m_nNextInput)
        m_session.Apply(m_replay.inputs[m_nNextInput]);
}
