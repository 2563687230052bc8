/*
 * Plays network games between several machines in one process, driven in turn on the calling
 * thread, with scripted persons steering the snakes. Host has to come first, as it opens the game
 * and puts the proxy in front of it; Join then goes through the proxy and JoinDirect straight to
 * the host. RunUntil drives each live machine about once a millisecond: Drive services the
 * network, lets Script turn, advances a due tick and gathers events and agreed hashes in
 * RigMachine, where the waits and the tests read them.
 */
#include "NetRig.h"

#include "Prediction.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

// A steady clock, so a change of the system's time cannot stretch or cut a wait.
std::int64_t RigNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Pairs the k-th turn given for a slot with the k-th turn recorded for it. Given at tick count 10
// and recorded at tick 10 it took 1 tick, recorded at tick 12 it took 3.
std::vector<std::uint32_t> RigMachine::TurnsToScreen() const
{
    std::map<int, std::vector<std::uint32_t>> taken;
    for (const GameInput& input : pGame->RecordedReplay().inputs)
        if (input.eKind == GameInput::Kind::Turn)
            taken[input.nPlayer].push_back(input.nTick);
    std::map<int, std::size_t> next;
    std::vector<std::uint32_t> ticks;
    for (const auto& [slot, tick] : turnsGiven) {
        // A turn that has not reached the replay has no partner and is left out.
        const std::size_t k = next[slot]++;
        if (k < taken[slot].size())
            ticks.push_back(taken[slot][k] + 1 - tick);
    }
    return ticks;
}

bool RigMachine::Saw(NetEventKind kind) const { return First(kind).has_value(); }

std::optional<NetEvent> RigMachine::First(NetEventKind kind) const
{
    for (const NetEvent& event : events)
        if (event.eKind == kind)
            return event;
    return std::nullopt;
}

CNetRig::CNetRig(LinkConditions link, int intervalMs) : m_link(link), m_nIntervalMs(intervalMs) {}

RigMachine& CNetRig::Add(std::unique_ptr<CNetGame> game, std::unique_ptr<CTestDisplay> display)
{
    auto machine = std::make_unique<RigMachine>();
    machine->pGame = std::move(game);
    machine->pDisplay = std::move(display);
    // The seed comes from the machine's position and the link's seed, so persons act differently
    // on each machine but draw the same numbers in each run. The position is read before the
    // machine is added: the host's is 0.
    machine->script.seed(static_cast<unsigned>(machines.size() * 7919 + m_link.nSeed));
    machines.push_back(std::move(machine));
    // The list owns machines by pointer, so this reference stays valid when later ones are added.
    return *machines.back();
}

RigMachine& CNetRig::Host(NetHostOptions options)
{
    options.strListenAddress = "127.0.0.1";
    // Port 0 lets the system pick a free one, which is why the port is read back from the game
    // before the proxy is built.
    options.nPort = 0;
    options.settings.nSnakeSpeed = m_nIntervalMs;
    options.settings.nSnakeSound = 0;
    auto display = std::make_unique<CTestDisplay>(100000);
    // The clock keeps a plain pointer to the display. Moving its owner into the machine leaves the
    // display where it is.
    if (!options.clock)
        options.clock = [clock = display.get()] { return clock->Now(); };
    std::string error;
    auto game = CNetGame::Host(options, *display, error);
    EXPECT_TRUE(game) << error;
    m_nHostPort = game->Port();
    m_pProxy = std::make_unique<CUdpProxy>(m_nHostPort, m_link);
    return Add(std::move(game), std::move(display));
}

RigMachine& CNetRig::Join(NetJoinOptions options)
{
    options.strHost = "127.0.0.1";
    options.nPort = m_pProxy->Port();
    return JoinDirect(std::move(options));
}

RigMachine& CNetRig::JoinDirect(NetJoinOptions options)
{
    options.strHost = "127.0.0.1";
    // The default port means that none was chosen. The proxy's port, set by Join, passes through
    // untouched.
    if (options.nPort == kDefaultNetPort)
        options.nPort = m_nHostPort;
    // Another clock than the host's: the game must run on the host's.
    auto display = std::make_unique<CTestDisplay>(static_cast<std::time_t>(machines.size()) * 777);
    std::string error;
    auto game = CNetGame::Join(options, *display, error);
    EXPECT_TRUE(game) << error;
    return Add(std::move(game), std::move(display));
}

namespace {

// Free cells straight ahead of (x, y) in `direction`, up to `limit`.
int FreeRun(const CBoard& board, int x, int y, int direction, int limit)
{
    int run = 0;
    // Steps before it looks, so the cell of the head itself is not counted.
    while (run < limit && Step(x, y, direction) && board.IsFreeInside(x, y))
        ++run;
    return run;
}

}  // namespace

void CNetRig::Script(RigMachine& machine)
{
    // A person looks far ahead, as the input delay asks: a wall or a snake
    // within kLook cells, and they turn towards the longer way free; now
    // and then they turn for no reason.
    constexpr int kLook = 16;
    // There is no session until the game has started, and then nobody to steer.
    CGameSession* session = machine.pGame->Session();
    if (!machine.bScripted || !session)
        return;
    CGamePlay& game = session->Game();
    for (const int slot : machine.pGame->LocalSlots()) {
        CSnake& snake = game.Snake(slot);
        int x = 0;
        int y = 0;
        CBoardCell head;
        if (snake.playerInfo.alive != 1 || !snake.GetHead(x, y, head))
            continue;
        int& lastTurn = machine.lastTurns[static_cast<std::size_t>(slot - 1)];
        // One turn a tick: a second would see the first as done.
        std::uint32_t& lastTurnTick = machine.lastTurnTicks[static_cast<std::size_t>(slot - 1)];
        // Here -1 means that no turn has been given in this game yet.
        if (lastTurn >= 0 && lastTurnTick == session->TickCount())
            continue;
        // The last turn asked for counts, not the snake's direction, which may not show it yet.
        const int heading = lastTurn >= 0 ? lastTurn : snake.playerInfo.direction;
        const bool bWhim = machine.script() % 40 == 0;
        if (FreeRun(game.Board(), x, y, heading, kLook) >= kLook && !bWhim)
            continue;
        int best = -1;
        int bestRun = -1;
        // A random start decides ties: just a strictly longer run replaces the best so far, so a
        // fixed start would favour one direction.
        const int first = static_cast<int>(machine.script() % 4);
        for (int i = 0; i < 4; ++i) {
            const int direction = (first + i) % 4;
            if (direction == heading || direction == Opposite(heading))
                continue;
            const int run = FreeRun(game.Board(), x, y, direction, 40);
            if (run > bestRun) {
                best = direction;
                bestRun = run;
            }
        }
        // The first turn is down for everyone: snakes that start in one
        // column follow each other instead of meeting head on.
        if (lastTurn < 0 && FreeRun(game.Board(), x, y, DirDown, 1) > 0)
            best = DirDown;
        // A snake with no free cell to either side gives no turn and goes straight on.
        if (best >= 0 && bestRun > 0) {
            machine.pGame->LocalTurn(slot, best);
            machine.turnsGiven.emplace_back(slot, session->TickCount());
            lastTurn = best;
            lastTurnTick = session->TickCount();
        }
    }
}

void CNetRig::Drive(RigMachine& machine, std::int64_t nowMs)
{
    CNetGame& game = *machine.pGame;
    game.Service(0);
    for (NetEvent& event : game.TakeEvents()) {
        // A new game starts its records from nothing, and its timer is due at once. The events are
        // kept, so tests can still find earlier ones.
        if (event.eKind == NetEventKind::GameStarted) {
            machine.hashes.clear();
            machine.nShown = 0;
            machine.tickTimesMs.clear();
            machine.endWaits.clear();
            machine.turnsGiven.clear();
            machine.lastTurns.fill(-1);
            machine.nNextTimerMs = nowMs;
        }
        machine.events.push_back(std::move(event));
    }
    // The timer's tick when due: the persons look at the board and turn
    // first. Between ticks the agreed game runs on by what came in.
    // A board held up (waiting for another machine's inputs) is looked at
    // once.
    bool bDue = game.IsRunning() && nowMs >= machine.nNextTimerMs &&
                (machine.nStopAt == 0 || machine.nShown < machine.nStopAt);
    if (bDue) {
        // The timer moves on by whole intervals, so a short delay is made up for. More than five
        // behind (75 ms at 15 ms a tick) it starts again from now instead of rushing through the
        // backlog.
        machine.nNextTimerMs += m_nIntervalMs;
        if (machine.nNextTimerMs < nowMs - 5 * m_nIntervalMs)
            machine.nNextTimerMs = nowMs;
        if (!machine.bHeldUp)
            Script(machine);
    }
    if (game.Advance(bDue ? 1 : 0) == 1) {
        ++machine.nShown;
        machine.tickTimesMs.push_back(nowMs);
        machine.endWaits.push_back(machine.bHeldUp && machine.bHeldForEnd);
        machine.bHeldUp = false;
    } else if (bDue && game.IsRunning()) {
        // Held at the prediction's reach, or before a game over.
        machine.bHeldForEnd =
            game.Session()->TickCount() < game.AgreedHashes().size() + kMostPredictedTicks;
        // Still within kMostPredictedTicks of the agreed ticks, the hold is put down to a coming
        // game over; at that limit it counts as a stall.
        ++(machine.bHeldForEnd ? machine.nHeldForEnd : machine.nStalled);
        machine.bHeldUp = true;
    }
    game.TakeRedraw();
    const std::vector<std::uint64_t>& agreed = game.AgreedHashes();
    // Fewer agreed hashes than were copied mean another game, so the copy starts afresh. Otherwise
    // just the new ones are appended.
    if (agreed.size() < machine.hashes.size())
        machine.hashes.clear();
    machine.hashes.insert(machine.hashes.end(),
                          agreed.begin() + static_cast<std::ptrdiff_t>(machine.hashes.size()),
                          agreed.end());
    // What the ticks brought: the game's end, a desync.
    for (NetEvent& event : game.TakeEvents())
        machine.events.push_back(std::move(event));
}

bool CNetRig::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The waits are for a hang, not a measure: a loaded machine or a
    // sanitizer build gets four times as long before one counts.
    constexpr int kSlack = 4;
    const std::int64_t end = RigNowMs() + std::int64_t{timeoutMs} * kSlack;
    // The condition is checked before any driving, so one that already holds returns at once.
    while (!done()) {
        const std::int64_t now = RigNowMs();
        if (now > end)
            return false;
        // A machine without a game has vanished: it is no longer serviced and so sends nothing.
        for (auto& machine : machines)
            if (machine->pGame)
                Drive(*machine, now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void CNetRig::RunFor(int ms)
{
    // The condition never holds, so the time always runs out, slack included: RunFor(50) drives
    // for about 200 ms.
    RunUntil([] { return false; }, ms);
}

bool CNetRig::WaitForLobby(int timeoutMs)
{
    return RunUntil(
        [this] {
            const NetLobby& lobby = machines.front()->pGame->Lobby();
            // Ready means three things: the host lists as many machines as the rig has, each
            // guest's round trip has been measured (negative until then), and each machine knows
            // its own id. Machine 0 is the host and has no round trip.
            if (lobby.machines.size() != machines.size())
                return false;
            for (const NetMachine& machine : lobby.machines)
                if (machine.nId != 0 && machine.nRoundTripMs < 0)
                    return false;
            for (const auto& machine : machines)
                if (machine->pGame->LocalMachine() < 0)
                    return false;
            return true;
        },
        timeoutMs);
}

bool CNetRig::PlayTo(std::uint32_t ticks, int timeoutMs)
{
    // Set before Start, so no machine can show a tick past the stop.
    for (auto& machine : machines)
        machine->nStopAt = ticks;
    if (!machines.front()->pGame->Start())
        return false;
    return RunUntil(
        [this, ticks] {
            const std::uint32_t agreed = machines.front()->Ticks();
            for (const auto& machine : machines) {
                if (!machine->pGame)
                    continue;
                // A machine whose game ended early need not reach the count. True therefore means
                // that the machines agree on the same number of ticks, not that they played them
                // all.
                if (machine->pGame->IsRunning() && machine->nShown < ticks)
                    return false;
                if (!machine->Saw(NetEventKind::GameStarted) || machine->Ticks() != agreed)
                    return false;
            }
            return true;
        },
        timeoutMs);
}

NetHostOptions HostOptions(int persons, int players, bool fill)
{
    NetHostOptions options;
    options.strName = "host";
    options.nLocalPersons = persons;
    options.settings.nNumberOfUsers = players;
    options.settings.nPlaygroundSize = 2;
    options.bFillWithComputers = fill;
    return options;
}

NetJoinOptions JoinOptions(int persons, const char* name)
{
    NetJoinOptions options;
    options.strName = name;
    options.nLocalPersons = persons;
    // A machine without persons can just watch, so it asks to be a spectator.
    options.bSpectate = persons == 0;
    return options;
}
