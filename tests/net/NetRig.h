// Machines of a network game in one test process: a host and the machines
// that join it through a UDP proxy on 127.0.0.1 (so the links are as bad as
// the case asks), each with a display that shows nothing, driven as the
// window drives them: Service() often, the tick timer's Advance(), scripted
// persons turning towards free cells. The agreed game's state hash after
// every tick is kept.
#pragma once

#include "NetGame.h"
#include "UdpProxy.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// A display that shows nothing, and a clock for the host's game that runs
// ten times faster than the wall's from `base`, so that a short game sees
// clock changes.
class CTestDisplay : public CNullGameView {
public:
    explicit CTestDisplay(std::time_t base) : m_base(base) {}
    std::time_t Now() const
    {
        using namespace std::chrono;
        return m_base + duration_cast<milliseconds>(steady_clock::now() - m_started).count() / 100;
    }

private:
    std::time_t m_base;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

struct RigMachine {
    std::unique_ptr<CTestDisplay> pDisplay;
    std::unique_ptr<CNetGame> pGame;
    std::vector<std::uint64_t> hashes;  // the agreed game's: [t - 1] after tick t
    std::uint32_t nShown = 0;           // the ticks of the game shown
    // Timer ticks the game shown waited at: as far ahead of the agreed game
    // as it may run, or for a game over to be agreed.
    std::uint32_t nStalled = 0;
    std::uint32_t nHeldForEnd = 0;
    bool bHeldUp = false;  // at the last timer tick
    bool bHeldForEnd = false;
    std::vector<NetEvent> events;
    std::mt19937 script;
    bool bScripted = true;                                   // its persons turn
    std::array<int, kMaxPlayers> lastTurns{-1, -1, -1, -1};  // per slot, -1: none yet
    std::array<std::uint32_t, kMaxPlayers> lastTurnTicks{};  // the ticks run at each
    std::uint32_t nStopAt = 0;  // shows no tick beyond this (0: no limit)
    std::int64_t nNextTimerMs = 0;
    // The wall time each tick was shown at; each turn given, (slot, ticks
    // shown then).
    std::vector<std::int64_t> tickTimesMs;
    std::vector<bool> endWaits;  // per tick shown: it waited for a game over to be agreed
    std::vector<std::pair<int, std::uint32_t>> turnsGiven;

    // For each turn given here that the agreed game took, the ticks from
    // the one shown when it was given to the one showing it (1: the next).
    // The k-th turn given for a slot is the k-th one the game took.
    std::vector<std::uint32_t> TurnsToScreen() const;
    bool Saw(NetEventKind kind) const;
    std::optional<NetEvent> First(NetEventKind kind) const;
    std::uint32_t Ticks() const { return static_cast<std::uint32_t>(hashes.size()); }
};

class CNetRig {
public:
    CNetRig(LinkConditions link, int intervalMs);

    RigMachine& Host(NetHostOptions options);
    // Joins the host through the proxy.
    RigMachine& Join(NetJoinOptions options);
    // Joins on the host's port itself, past the proxy.
    RigMachine& JoinDirect(NetJoinOptions options);

    // Services and ticks every machine until `done` holds or timeoutMs
    // passes; whether it held.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);
    void RunFor(int ms);
    // Every joined machine is in the host's lobby, its round trip measured.
    bool WaitForLobby(int timeoutMs = 5000);
    // Starts the game and runs until every running machine has shown
    // `ticks` ticks or its game ended, and all agree on the same ticks.
    bool PlayTo(std::uint32_t ticks, int timeoutMs);

    int HostPort() const { return m_nHostPort; }
    CUdpProxy& Proxy() { return *m_pProxy; }
    std::vector<std::unique_ptr<RigMachine>> machines;  // the host first

private:
    RigMachine& Add(std::unique_ptr<CNetGame> game, std::unique_ptr<CTestDisplay> display);
    void Drive(RigMachine& machine, std::int64_t nowMs);
    void Script(RigMachine& machine);

    LinkConditions m_link;
    int m_nIntervalMs;
    int m_nHostPort = 0;
    std::unique_ptr<CUdpProxy> m_pProxy;
};

std::int64_t RigNowMs();

// A host named "host" with `persons` persons at it, a game of `players` on
// a small field, free slots filled with computers or left empty.
NetHostOptions HostOptions(int persons, int players, bool fill = true);
// A machine joining with `persons` persons; none: a spectator.
NetJoinOptions JoinOptions(int persons, const char* name = "guest");
