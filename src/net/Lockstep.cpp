/*
 * Runs the agreed game from the host's start and frames: Begin resets the state and starts the
 * session, AddFrames queues frames, and Run turns them into ticks, each leaving one hash. m_nNext
 * is both the count of ticks run and the index of the next frame. Another machine's hash is
 * compared at once, or held in m_awaited until Run reaches its tick.
 */
#include "Lockstep.h"

#include <algorithm>
#include <utility>

CLockstep::CLockstep() = default;

void CLockstep::SetUp(CGameSession& session, const NetMessage& start, std::int64_t& clock)
{
    CGamePlay& game = session.Game();
    game.m_settings = start.settings;
    // Players count from 1 and types from 0: player 1 takes types[0].
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.playerType = start.types[player - 1];
    session.Random().SetState(start.nRandomState);
    clock = start.nStartTime;
}

void CLockstep::Begin(const NetMessage& start)
{
    // One session for the lobby's games, as a window keeps one: the host's
    // start gives everything a game takes from before it.
    if (!m_pSession)
        m_pSession =
            std::make_unique<CGameSession>([this] { return static_cast<std::time_t>(m_nClock); });
    // Must come before Start is applied below, or the game would begin with the last one's
    // settings, random state and clock.
    SetUp(*m_pSession, start, m_nClock);
    // Ticks count from 0 again, so a frame or awaited hash left from the last game would be taken
    // for this one's.
    m_bStopped = false;
    m_frames.clear();
    m_nNext = 0;
    m_nDelay = start.nDelay;
    m_tickHashes.clear();
    m_nHashesTaken = 0;
    m_awaited.clear();
    m_bLateMismatch = false;
    m_pSession->Apply({GameInput::Kind::Start});
    m_pSession->ClearEvents();  // the agreed game shows nothing
}

void CLockstep::ApplyFrame(CGameSession& session, const NetFrame& frame)
{
    // Bit slot - 1 stands for a slot: nHandovers 5 (binary 101) hands over slots 1 and 3.
    for (int slot = 1; slot <= kMaxNetPlayers; ++slot)
        if ((frame.nHandovers >> (slot - 1) & 1U) != 0)
            session.Apply({GameInput::Kind::Handover, 0, slot});
    for (const NetTurn& turn : frame.turns)
        session.Apply({GameInput::Kind::Turn, 0, turn.nSlot, turn.nDirection});
}

bool CLockstep::AddFrames(std::uint32_t first, const std::vector<NetFrame>& frames)
{
    // With 10 frames in, only first == 10 fits; a gap or repeat would shift the ticks after it.
    if (first != m_frames.size())
        return false;
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
    return true;
}

bool CLockstep::IsRunning() const
{
    return m_pSession && !m_bStopped && m_pSession->Game().m_bRunning;
}

int CLockstep::Run(int maxTicks)
{
    int run = 0;
    while (run < maxTicks && IsRunning() && m_nNext < m_frames.size()) {
        const NetFrame& frame = m_frames[m_nNext];
        // A stop frame runs no tick: m_nNext stays on it and no hash is added.
        if (frame.bStop) {
            m_pSession->Apply({GameInput::Kind::Stop});
            m_pSession->ClearEvents();
            break;
        }
        ApplyFrame(*m_pSession, frame);
        // The session's clock reads m_nClock, so the frame's time must be in before Tick.
        m_nClock = frame.nClock;
        m_nDelay = frame.nDelay;
        m_pSession->Tick();
        m_pSession->ClearEvents();
        ++m_nNext;
        ++run;
        m_tickHashes.push_back(m_pSession->StateHash());
        if (m_nNext % kNetHashEvery == 0) {
            const std::uint32_t tick = m_nNext;
            const auto awaited =
                std::find_if(m_awaited.begin(), m_awaited.end(),
                             [tick](const auto& entry) { return entry.first == tick; });
            if (awaited != m_awaited.end()) {
                m_bLateMismatch = m_bLateMismatch || awaited->second != m_tickHashes.back();
                m_awaited.erase(awaited);
            }
        }
    }
    return run;
}

void CLockstep::Stop()
{
    if (IsRunning()) {
        m_pSession->Apply({GameInput::Kind::Stop});
        m_pSession->ClearEvents();
    }
    // Set last, since IsRunning is false once it is set; it also keeps Run from frames that come
    // later.
    m_bStopped = true;
}

std::vector<std::pair<std::uint32_t, std::uint64_t>> CLockstep::TakeNewHashes()
{
    std::vector<std::pair<std::uint32_t, std::uint64_t>> fresh;
    // Starts at the first multiple above m_nHashesTaken: were kNetHashEvery 10 and 25 ticks taken,
    // (25 / 10 + 1) * 10 = 30.
    for (std::uint32_t tick = (m_nHashesTaken / kNetHashEvery + 1) * kNetHashEvery; tick <= m_nNext;
         tick += kNetHashEvery)
        fresh.emplace_back(tick, m_tickHashes[tick - 1]);
    m_nHashesTaken = m_nNext;
    return fresh;
}

std::optional<std::uint64_t> CLockstep::HashAt(std::uint32_t tick) const
{
    if (tick == 0 || tick % kNetHashEvery != 0 || tick > m_tickHashes.size())
        return std::nullopt;
    return m_tickHashes[tick - 1];
}

bool CLockstep::CheckHash(std::uint32_t tick, std::uint64_t hash)
{
    if (const std::optional<std::uint64_t> own = HashAt(tick))
        return *own != hash;
    m_awaited.emplace_back(tick, hash);
    return false;
}

bool CLockstep::TakeLateMismatch() { return std::exchange(m_bLateMismatch, false); }

Replay CLockstep::Recording() const
{
    if (!m_pSession)
        return {};
    return RecordReplay(*m_pSession, {});
}
