#include "ReplayPlayer.h"

#include <array>
#include <limits>
#include <utility>

CReplayPlayer::CReplayPlayer(Replay replay, SnakeServices services)
    : m_replay(std::move(replay)),
      m_nNow(m_replay.nStartTime),
      m_session([this] { return static_cast<std::time_t>(m_nNow); }, std::move(services)),
      m_idle(m_replay.inputs.size(), false)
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
    for (bool bChanged = false; m_nNextChange < m_replay.clockChanges.size() &&
                                m_replay.clockChanges[m_nNextChange].nTick == m_nTick;
         ++m_nNextChange) {
        const std::int64_t time = m_replay.clockChanges[m_nNextChange].nTime;
        // Only the tick's last reading counts, and only when it moved.
        if (bChanged || time == m_nNow)
            ++m_nIdleClockChanges;
        bChanged = true;
        m_nNow = time;
    }
    if (!m_session.Game().m_bRunning || m_session.IsPaused()) {
        error = "the replay ticks where its game does not run";
        return false;
    }
    CGamePlay& game = m_session.Game();
    m_session.Tick();
    ++m_nTick;
    if (!game.m_bRunning)
        for (int player = 1; player <= game.m_settings.nNumberOfUsers && player <= kMaxPlayers;
             ++player) {
            const CPlayerInfo& info = game.Snake(player).playerInfo;
            if (info.playerType == PersonPlayer && info.alive != 1)
                m_nEndedBy = player;
        }
    ApplyInputs(m_nTick);
    return true;
}

void CReplayPlayer::ApplyInputs(std::uint32_t tick)
{
    // A tick's turns of one player come to the direction its snake has when
    // the tick runs: of those that changed it, the last one alone does the
    // same, and none is needed when the direction is where it started.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    CGamePlay& game = m_session.Game();
    std::array<int, kMaxPlayers> before{};
    std::array<std::size_t, kMaxPlayers> lastChange{};
    std::array<bool, kMaxPlayers> turned{};
    for (int player = 1; player <= kMaxPlayers; ++player) {
        before[player - 1] = game.Snake(player).playerInfo.direction;
        lastChange[player - 1] = kNone;
    }
    std::size_t pause = kNone;
    const std::size_t first = m_nNextInput;
    for (; m_nNextInput < m_replay.inputs.size() && m_replay.inputs[m_nNextInput].nTick == tick;
         ++m_nNextInput) {
        const GameInput& input = m_replay.inputs[m_nNextInput];
        const std::size_t recorded = m_session.Inputs().size();
        const int direction = input.eKind == GameInput::Kind::Turn
                                  ? game.Snake(input.nPlayer).playerInfo.direction
                                  : 0;
        m_session.Apply(input);
        // An input the session does not record changes nothing: a pause
        // while paused, a resume while running, a stop after the end.
        const bool bTaken =
            m_session.Inputs().size() != recorded || input.eKind == GameInput::Kind::Start;
        if (!bTaken) {
            m_idle[m_nNextInput] = true;
            continue;
        }
        switch (input.eKind) {
        case GameInput::Kind::Start:
            for (int player = 1; player <= kMaxPlayers; ++player)
                before[player - 1] = game.Snake(player).playerInfo.direction;
            break;
        case GameInput::Kind::Pause: pause = m_nNextInput; break;
        case GameInput::Kind::Resume:
            // No tick runs while paused: the pause and its resume come
            // within one tick and leave the game as it was.
            if (pause != kNone) {
                m_idle[pause] = true;
                m_idle[m_nNextInput] = true;
                pause = kNone;
            }
            break;
        case GameInput::Kind::Turn: {
            const auto p = static_cast<std::size_t>(input.nPlayer - 1);
            turned[p] = true;
            if (game.Snake(input.nPlayer).playerInfo.direction != direction)
                lastChange[p] = m_nNextInput;
            break;
        }
        default: break;
        }
    }
    for (std::size_t i = first; i < m_nNextInput; ++i) {
        const GameInput& input = m_replay.inputs[i];
        if (input.eKind != GameInput::Kind::Turn || m_idle[i])
            continue;
        const auto p = static_cast<std::size_t>(input.nPlayer - 1);
        const bool bMoved =
            game.Snake(input.nPlayer).playerInfo.direction != before[p] && turned[p];
        if (!bMoved || i != lastChange[p])
            m_idle[i] = true;
    }
}
