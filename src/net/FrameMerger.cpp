#include "FrameMerger.h"

#include "Prediction.h"

#include <algorithm>

namespace {

// A merge waits for a machine behind at most this long, and never so long
// that the machines ahead (their prediction as far ahead as it goes) wait.
constexpr std::uint32_t kMostHeldMs = 1000;
// Until a machine's round trip is measured, it counts as this.
constexpr int kUnmeasuredRoundTripMs = 200;

}  // namespace

void CFrameMerger::Begin(const std::vector<Player>& players, int delay)
{
    m_machines.clear();
    for (const Player& player : players) {
        Machine machine;
        machine.player = player;
        m_machines.push_back(std::move(machine));
    }
    m_bMerging = true;
    m_nDelay = delay;
    m_ownFrames.clear();
    m_ownAt.clear();
    m_nMerged = 0;
    m_bHolding = false;
    m_bAtReach = false;
    m_nHandovers = 0;
    m_bDesyncTold = false;
}

CFrameMerger::Machine* CFrameMerger::Find(int id)
{
    const auto found =
        std::find_if(m_machines.begin(), m_machines.end(),
                     [id](const Machine& machine) { return machine.player.nId == id; });
    return found == m_machines.end() ? nullptr : &*found;
}

const CFrameMerger::Machine* CFrameMerger::Find(int id) const
{
    return const_cast<CFrameMerger*>(this)->Find(id);
}

void CFrameMerger::OwnFrame(std::vector<NetTurn> turns, std::uint32_t nowMs)
{
    m_ownFrames.push_back(std::move(turns));
    m_ownAt.push_back(nowMs);
}

CFrameMerger::InputFault CFrameMerger::Input(int id, std::uint32_t tick,
                                             const std::vector<NetTurn>& turns)
{
    Machine* machine = Find(id);
    if (!machine || tick != machine->nNextInput ||
        tick > m_nMerged + static_cast<std::uint32_t>(kMaxNetDelay) + 1)
        return InputFault::OutOfWindow;
    for (const NetTurn& turn : turns)
        if (turn.nSlot < 1 || turn.nSlot > kMaxNetPlayers ||
            (machine->player.nSlots >> (turn.nSlot - 1) & 1U) == 0)
            return InputFault::NotItsSlot;
    machine->inputs.push_back(turns);
    ++machine->nNextInput;
    return InputFault::None;
}

bool CFrameMerger::IsReady() const
{
    return std::all_of(m_machines.begin(), m_machines.end(),
                       [](const Machine& m) { return m.bDropped || m.bLate || !m.inputs.empty(); });
}

std::vector<NetFrame> CFrameMerger::Merge(std::uint32_t nowMs, std::int64_t clock, int intervalMs)
{
    std::vector<NetFrame> frames;
    if (!m_bMerging)
        return frames;
    while (!m_ownFrames.empty() && frames.size() < kMaxNetFramesPerMessage) {
        // A machine behind the game holds the tick a while; past that its
        // frames are merged as they come, into the tick being merged then.
        if (!IsReady()) {
            if (!m_bHolding) {
                m_bHolding = true;
                m_nHeldSince = nowMs;
            }
            if (!HoldIsOver(nowMs, intervalMs))
                break;
            for (Machine& machine : m_machines)
                if (!machine.bDropped && machine.inputs.empty())
                    machine.bLate = true;
        }
        m_bHolding = false;
        m_bAtReach = false;
        frames.push_back(MergeNext(clock));
    }
    return frames;
}

NetFrame CFrameMerger::MergeNext(std::int64_t clock)
{
    NetFrame frame;
    frame.nClock = clock;
    frame.nDelay = static_cast<std::uint8_t>(m_nDelay);
    frame.nHandovers = std::exchange(m_nHandovers, std::uint8_t{0});
    frame.turns = std::move(m_ownFrames.front());
    m_ownFrames.pop_front();
    for (Machine& machine : m_machines) {
        if (machine.bDropped)
            continue;
        // On time: its frame for this tick; late: every frame in, up to
        // this tick's.
        const auto first = machine.nNextInput - static_cast<std::uint32_t>(machine.inputs.size());
        std::size_t take = 1;
        if (machine.bLate)
            take = first <= m_nMerged ? m_nMerged - first + 1 : 0;
        take = std::min(take, machine.inputs.size());
        for (std::size_t i = 0; i < take; ++i) {
            const bool bLateFrame = first + i < m_nMerged;
            for (const NetTurn& turn : machine.inputs.front()) {
                if (frame.turns.size() < kMaxNetTurnsPerFrame) {
                    frame.turns.push_back(turn);
                    m_nLateTurns += bLateFrame ? 1U : 0U;
                }
            }
            machine.inputs.pop_front();
        }
        if (machine.bLate && machine.nNextInput > m_nMerged)
            machine.bLate = false;
    }
    ++m_nMerged;
    return frame;
}

bool CFrameMerger::HoldIsOver(std::uint32_t nowMs, int intervalMs)
{
    // This machine's frames run ahead of the merge by the input delay and
    // as far as its prediction went: with the tick shown last, its
    // prediction is as far ahead as it goes, and so, a little later, is
    // every other machine's.
    // The next tick shown may wait one interval, no more.
    const std::size_t reach = kMostPredictedTicks - 1 + static_cast<std::size_t>(m_nDelay);
    if (m_ownFrames.size() < reach)
        m_bAtReach = false;
    else if (!m_bAtReach) {
        m_bAtReach = true;
        m_nAtReachSince = nowMs;
    }
    return (m_bAtReach &&
            nowMs - m_nAtReachSince >= static_cast<std::uint32_t>(std::max(intervalMs, 1))) ||
           nowMs - m_nHeldSince >= kMostHeldMs;
}

NetFrame CFrameMerger::StopFrame(std::int64_t clock)
{
    NetFrame frame;
    frame.nClock = clock;
    frame.nDelay = static_cast<std::uint8_t>(m_nDelay);
    frame.bStop = true;
    m_bMerging = false;
    return frame;
}

void CFrameMerger::Drop(int id)
{
    Machine* machine = Find(id);
    if (!machine || machine->bDropped)
        return;
    machine->bDropped = true;
    m_nHandovers = static_cast<std::uint8_t>(m_nHandovers | machine->player.nSlots);
    machine->inputs.clear();
    machine->hashes.clear();
}

bool CFrameMerger::Hash(int id, std::uint32_t tick, std::uint64_t hash)
{
    Machine* machine = Find(id);
    if (!machine || tick == 0 || tick % kNetHashEvery != 0 || tick <= machine->nLastHash ||
        tick > m_nMerged)
        return false;
    machine->nLastHash = tick;
    machine->hashes.emplace_back(tick, hash);
    return true;
}

std::optional<std::uint32_t> CFrameMerger::CompareHashes(const std::vector<std::uint64_t>& own)
{
    if (m_bDesyncTold)
        return std::nullopt;
    for (Machine& machine : m_machines) {
        auto& hashes = machine.hashes;
        for (auto at = hashes.begin(); at != hashes.end();) {
            // Hashes come for ticks that are multiples of kNetHashEvery.
            if (at->first > own.size()) {
                ++at;
                continue;
            }
            if (own[at->first - 1] != at->second) {
                m_bDesyncTold = true;
                return at->first;
            }
            at = hashes.erase(at);
        }
    }
    return std::nullopt;
}

int CFrameMerger::WantedDelay(const std::vector<int>& roundTripsMs, int intervalMs)
{
    // A turn goes to the host and its tick back out in a round trip; the
    // prediction covers the slowest playing machine's, with a margin for
    // jitter and a resent packet, up to its reach. A round trip beyond
    // that is the input delay's.
    int worst = 0;
    for (const int rtt : roundTripsMs)
        worst = std::max(worst, rtt < 0 ? kUnmeasuredRoundTripMs : rtt);
    const int interval = std::max(intervalMs, 1);
    const int wanted = (worst * 5 / 4 + 30 + interval - 1) / interval;
    return std::clamp(wanted - static_cast<int>(kMostPredictedTicks), 1, kMaxNetDelay);
}

void CFrameMerger::FollowDelay(int wanted)
{
    if (wanted != m_nDelay)
        m_nDelay += wanted > m_nDelay ? 1 : -1;
}

bool CFrameMerger::IsDropped(int id) const
{
    const Machine* machine = Find(id);
    return machine && machine->bDropped;
}

bool CFrameMerger::IsLate(int id) const
{
    const Machine* machine = Find(id);
    return machine && machine->bLate;
}

std::uint32_t CFrameMerger::NextInput(int id) const
{
    const Machine* machine = Find(id);
    return machine ? machine->nNextInput : 0;
}

bool CFrameMerger::IsFarBehind(int id, std::uint32_t nowMs, std::uint32_t limitMs) const
{
    const Machine* machine = Find(id);
    return m_bMerging && machine && !machine->bDropped && machine->nNextInput < m_ownAt.size() &&
           nowMs - m_ownAt[machine->nNextInput] > limitMs;
}
