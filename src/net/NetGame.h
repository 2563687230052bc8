// Network play: two to four players on different machines in one game.
// Every machine runs the same game core (CGameSession); only inputs cross
// the network, over ENet. Each machine sends its persons' inputs stamped
// for a tick ahead by the input delay (one tick unless the round trip is
// long); the host merges every playing machine's inputs for a tick into
// one frame and sends the frames to all, and every machine runs them: the
// agreed game, the same everywhere. One machine hosts: its settings rule,
// it gives the player slots, fills free ones with computers (which every
// machine runs alike), and starts the game for everyone.
//
// What a machine shows runs ahead of the agreed game by the ticks whose
// frames are on their way, predicted with no turn from the other machines;
// when a frame comes in that the prediction missed, the game shown is set
// back to the agreed one and run on again (rollback). So this machine's own
// turns show on the next tick.
//
// The window drives a CNetGame as it drives a replay: it calls Service()
// often (every few milliseconds) and Advance() from its tick timer, shows
// Session()'s game, hands local turns to LocalTurn(), and reads the events.
// Everything is called on one thread; nothing here blocks longer than the
// timeout it is given.
#pragma once

#include "GameEvent.h"
#include "GameSession.h"
#include "GameSettings.h"
#include "Replay.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int kDefaultNetPort = 8736;

struct NetHostOptions {
    std::string strListenAddress;  // empty: every address of this machine
    int nPort = kDefaultNetPort;
    std::string strPassword;         // empty: none asked
    std::string strName;             // this machine's name in the lobby
    int nLocalPersons = 1;           // the persons playing at this machine, 1..4
    GameSettings settings;           // the host's: players, speed, size, sound
    bool bFillWithComputers = true;  // free slots up to settings.nNumberOfUsers play as computers
    int nDropAfterMs = 5000;         // a machine silent this long is dropped
    // A playing machine whose turns are this far behind the game is
    // dropped; one less far behind has its turns merged late.
    int nDropBehindMs = 3000;
    SnakeServices services;  // the snakes' cues (none: silent)
    // The time of day every machine's game reads (null: the system's).
    std::function<std::time_t()> clock;
};

struct NetJoinOptions {
    std::string strHost;  // a host name, or an IPv4 or IPv6 address
    int nPort = kDefaultNetPort;
    std::string strPassword;
    std::string strName;
    int nLocalPersons = 1;    // 0 with bSpectate
    bool bSpectate = false;   // watch: no slot, the game's inputs only
    int nDropAfterMs = 5000;  // a host silent this long is gone
    SnakeServices services;   // the snakes' cues (none: silent)
};

// One machine taking part, as the lobby shows it. Machine 0 is the host.
struct NetMachine {
    int nId = 0;
    std::string strName;
    int nRoundTripMs = -1;  // -1: not measured yet
    bool bConnected = true;
    bool bSpectator = false;
};

enum NetSlotKind : int { NET_SLOT_EMPTY = 0, NET_SLOT_PERSON = 1, NET_SLOT_COMPUTER = 2 };

struct NetSlot {
    int nKind = NET_SLOT_EMPTY;
    int nMachine = -1;     // the machine of a person
    int nLocalPerson = 0;  // which of that machine's persons, 1..
    bool operator==(const NetSlot&) const = default;
};

struct NetLobby {
    std::vector<NetMachine> machines;
    std::array<NetSlot, kMaxPlayers> slots{};  // slot 1 at [0]
    GameSettings settings;                     // the host's
};

enum class NetEventKind {
    LobbyChanged,    // machines, slots or round trips changed
    GameStarted,     // Session() holds the new game
    GameEnded,       // the game is over (or stopped by the host)
    MachineDropped,  // nMachine went silent, fell behind or broke the protocol; the computer plays
                     // its snakes
    HostGone,        // the host left or went silent: the game ends here
    Desync,          // the state hashes differ: the game ends on every machine
    Refused,         // this machine was turned away (password, full, version, a running game)
};

struct NetEvent {
    NetEventKind eKind = NetEventKind::LobbyChanged;
    int nMachine = -1;
    std::string strText;  // in English, for the log and the message
    // MachineDropped: the first tick the computer plays its snakes; Desync: the
    // tick count whose hashes differ.
    std::uint32_t nTick = 0;
};

// How a slot's machine is doing, for the strip.
enum class NetLink { Local, Good, Waiting, Dropped, Computer };

class CNetGame {
public:
    // `display` shows what the game on this machine does (the window).
    static std::unique_ptr<CNetGame> Host(const NetHostOptions& options, IGameView& display,
                                          std::string& error);
    static std::unique_ptr<CNetGame> Join(const NetJoinOptions& options, IGameView& display,
                                          std::string& error);
    virtual ~CNetGame() = default;

    // Sends and receives for at most timeoutMs.
    virtual void Service(int timeoutMs) = 0;
    // What happened since the last call, oldest first.
    virtual std::vector<NetEvent> TakeEvents() = 0;

    virtual bool IsHost() const = 0;
    virtual bool IsSpectator() const = 0;
    virtual int LocalMachine() const = 0;
    virtual const NetLobby& Lobby() const = 0;
    // The UDP port the game is on: the host's own (the one it bound when
    // asked for port 0), or the port joined.
    virtual int Port() const = 0;

    // The host starts the game for everyone (F2); false when it cannot yet
    // (no game can start with fewer than one person, or not on a joined
    // machine).
    virtual bool Start() = 0;
    // A game is running (started and not ended).
    virtual bool IsRunning() const = 0;
    // The game as it is shown here, predicted ahead; null before the first
    // start.
    virtual CGameSession* Session() = 0;
    // The game as every machine runs it, up to the last tick merged and
    // in here; null before the first start.
    virtual CGameSession* AgreedSession() = 0;
    // The agreed game's state hash after each of its ticks: [t - 1] after
    // tick t.
    virtual const std::vector<std::uint64_t>& AgreedHashes() const = 0;
    // Which slots (1..4) this machine's persons play, in their order.
    virtual std::vector<int> LocalSlots() const = 0;

    // A turn of this machine's person in `slot`, for the next tick it can
    // still reach; a slot of another machine is ignored.
    virtual void LocalTurn(int slot, int direction) = 0;
    // Runs the agreed game on by the frames in, then at most maxTicks
    // ticks of the game shown (none while it waits for the other machines'
    // inputs: it runs only so far ahead); the number of those run. The
    // window calls it from its tick timer.
    virtual int Advance(int maxTicks) = 0;
    // The game shown was set back and run on again since the last call
    // (or jumped to a late spectator's place): it is to be drawn anew.
    virtual bool TakeRedraw() = 0;
    // The times the game shown was set back, for the benchmark.
    virtual std::uint32_t Rollbacks() const = 0;
    // The turns the host merged into a later tick than the one they were
    // sent for (their machine had fallen behind the game); 0 elsewhere.
    virtual std::uint32_t LateTurns() const { return 0; }
    virtual NetLink SlotLink(int slot) const = 0;

    // The game so far as a replay; the same bytes on every machine.
    virtual Replay RecordedReplay() const = 0;

    // Leaves the game (the host ends it for everyone).
    virtual void Leave() = 0;
};

// Games on the local network: asks `broadcastAddress` (a setting; tests use
// 127.0.0.1) on `port` and lists the hosts that answer within timeoutMs.
struct NetFoundGame {
    std::string strAddress;
    int nPort = kDefaultNetPort;
    std::string strHostName;
    int nMachines = 0;
    bool bPassword = false;
    bool bRunning = false;
};
std::vector<NetFoundGame> FindLanGames(const std::string& broadcastAddress, int port,
                                       int timeoutMs);
