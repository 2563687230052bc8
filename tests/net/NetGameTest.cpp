// Whole network games on 127.0.0.1: two to four machines through a proxy
// over a table of link conditions play the same game tick by tick and
// record the same replay; the lobby gives the slots in order; a machine
// that vanishes or breaks the protocol is dropped while the others play
// on; a wrong password or protocol version is turned away; a late
// spectator catches up; the host leaving ends the game everywhere; a
// changed game is caught by the hashes; a host answers a discovery query.
#include "EnetLink.h"
#include "NetRig.h"
#include "RawPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

// The tick length for the rigs of these tests, except the link table's cases, which bring their
// own. CNetRig writes it into the host's settings as the snake speed.
constexpr int kIntervalMs = 15;

LinkConditions Clean() { return {}; }

// Every pair of machines agrees on every tick both ran.
void ExpectSameHashes(const CNetRig& rig)
{
    // Machines are compared with the host rather than with each other. The ASSERT below leaves
    // just this helper, so a caller goes on after a mismatch.
    const RigMachine& host = *rig.machines.front();
    for (std::size_t i = 1; i < rig.machines.size(); ++i) {
        const RigMachine& other = *rig.machines[i];
        // A machine whose game the test destroyed is passed over, whatever hashes it gathered
        // before.
        if (!other.pGame)
            continue;
        // Entry t is the state after tick t + 1. With 120 ticks on the host and 118 here, the
        // first 118 are compared; with none in common nothing is compared and the check passes, so
        // tests that need progress also check Ticks().
        const std::size_t common = std::min(host.hashes.size(), other.hashes.size());
        for (std::size_t t = 0; t < common; ++t)
            ASSERT_EQ(host.hashes[t], other.hashes[t])
                << "machine " << i << " after tick " << t + 1;
    }
}

// ---- the same game everywhere, over a table of links ----

struct LinkCase {
    const char* szName;
    LinkConditions link;
    int nHostPersons;
    std::vector<int> joinPersons;  // one machine each
    // The persons of host and joiners together must fit in this. In rtt250_loss5_two one host
    // person and two joined persons make three of four, which leaves one slot for a computer.
    int nPlayers;                  // with computers in the free slots
    std::uint32_t nTicks;
    int nIntervalMs;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.szName; }

class NetLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(NetLinkTest, EveryMachinePlaysTheSameGame)
{
    const LinkCase& c = GetParam();
    CNetRig rig(c.link, c.nIntervalMs);
    rig.Host(HostOptions(c.nHostPersons, c.nPlayers));
    for (const int persons : c.joinPersons)
        rig.Join(JoinOptions(persons));
    // RunUntil stretches each timeout by four, so this gives up after 32 s and the game below
    // after 120 s.
    ASSERT_TRUE(rig.WaitForLobby(8000));
    ASSERT_TRUE(rig.PlayTo(c.nTicks, 30000));

    const RigMachine& host = *rig.machines.front();
    // A game that ends says why: the status line names the snake out.
    ASSERT_GT(host.Ticks(), 20U) << host.pGame->Session()->Game().m_nStatePlayer;
    // The hashes name the first tick that differs, which the comparison of whole replays below
    // cannot do.
    ExpectSameHashes(rig);
    const Replay recorded = host.pGame->RecordedReplay();
    const std::string replay = WriteReplay(recorded);
    for (const auto& machine : rig.machines) {
        EXPECT_EQ(machine->Ticks(), host.Ticks());
        EXPECT_EQ(WriteReplay(machine->pGame->RecordedReplay()), replay);
        // Loss, reordering and duplicates within this table must stay invisible to the players: no
        // drop, no refusal and no desync may come of them.
        for (const NetEventKind bad : {NetEventKind::Desync, NetEventKind::MachineDropped,
                                       NetEventKind::HostGone, NetEventKind::Refused})
            EXPECT_FALSE(machine->Saw(bad)) << static_cast<int>(bad);
    }
    // Every person's turn shows on the next tick, but for those the host
    // had to merge late, their machine having fallen behind the game.
    std::uint32_t nSlow = 0;
    // TurnsToScreen gives 1 for a turn recorded at the very tick count at which it was given. Any
    // other value counts as slow, whichever machine it came from.
    for (const auto& machine : rig.machines)
        for (const std::uint32_t ticks : machine->TurnsToScreen())
            nSlow += ticks != 1U ? 1U : 0U;
    // A bound, not an equality: slow turns may be fewer than the host's late merges, but a slow
    // turn beyond them would have no explanation.
    EXPECT_LE(nSlow, host.pGame->LateTurns());
    // The persons turned, and the host's clock reached every game.
    EXPECT_GT(
        std::count_if(recorded.inputs.begin(), recorded.inputs.end(),
                      [](const GameInput& input) { return input.eKind == GameInput::Kind::Turn; }),
        0);
    // The rig starts the host's clock at 100000 and a joiner's at 777 times its index, so 100000 /
    // 1000 = 100 can come from the host alone, while machine 1 would give 0. The division forgives
    // a clock that has moved on a little.
    EXPECT_EQ(recorded.nStartTime / 1000, 100);
}

// The longest nominal run is 6 s (150 ticks of 40 ms, 100 of 60 ms or 200 of 30 ms), well within
// the 30 s given to PlayTo before its slack.
const LinkCase kLinkCases[] = {
    {"clean_two", Clean(), 1, {1}, 2, 300, kIntervalMs},
    {"rtt100_loss2_three", {50, 4, 0.02, 0, 0, 0, 11}, 1, {1, 1}, 4, 150, 40},
    {"rtt250_loss5_two", {125, 8, 0.05, 0, 0, 0, 12}, 1, {2}, 4, 100, 60},
    {"reorder_duplicate_four", {10, 10, 0, 0.15, 30, 0.15, 13}, 1, {1, 1, 1}, 4, 200, 30},
};

INSTANTIATE_TEST_SUITE_P(Links, NetLinkTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& param) {
                             // GoogleTest builds the test's name from this, so a case name must be
                             // unique and hold just letters, digits and underscores.
                             return std::string(param.param.szName);
                         });

// ---- slots ----

TEST(NetLobbyTest, SlotsGoToTheHostThenJoinersInOrderThenComputers)
{
    struct Case {
        const char* szName;
        int nHostPersons;
        std::vector<int> joinPersons;
        int nPlayers;
        bool bFill;
        std::array<int, 4> kinds;     // per slot
        std::array<int, 4> machines;  // per slot: the position in join order, 0 the host
    };
    const int P = NET_SLOT_PERSON;
    const int C = NET_SLOT_COMPUTER;
    const int E = NET_SLOT_EMPTY;
    // In two_joiners_fill the host's person takes slot 1, the first joiner's two persons slots 2
    // and 3, and the second joiner slot 4, so filling finds nothing left for a computer. In
    // no_fill the two free slots stay empty.
    const Case cases[] = {
        {"two_joiners_fill", 1, {2, 1}, 4, true, {P, P, P, P}, {0, 1, 1, 2}},
        {"computers_after", 2, {1}, 4, true, {P, P, P, C}, {0, 0, 1, -1}},
        {"no_fill", 1, {1}, 4, false, {P, P, E, E}, {0, 1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CNetRig rig(Clean(), kIntervalMs);
        rig.Host(HostOptions(c.nHostPersons, c.nPlayers, c.bFill));
        for (const int persons : c.joinPersons) {
            rig.JoinDirect(JoinOptions(persons));
            // Join order is the order the hellos arrive: one at a time.
            ASSERT_TRUE(rig.WaitForLobby());
        }
        // Each guest holds its own copy of the lobby, which may lag behind the host's. LocalSlots
        // is compared below, so the copies have to match first.
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                return std::all_of(rig.machines.begin(), rig.machines.end(), [&](const auto& m) {
                    return m->pGame->Lobby().slots == rig.machines.front()->pGame->Lobby().slots;
                });
            },
            3000));
        const NetLobby& lobby = rig.machines.front()->pGame->Lobby();
        for (std::size_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(lobby.slots[slot].nKind, c.kinds[slot]) << "slot " << slot + 1;
            const int position = c.machines[slot];
            // The table speaks of join positions, while the lobby stores machine ids. The id is
            // asked of the machine itself, so the test does not depend on how ids are numbered.
            const int id =
                position < 0
                    ? -1
                    : rig.machines[static_cast<std::size_t>(position)]->pGame->LocalMachine();
            // The machine is checked for persons' slots alone; the -1 in the table just marks a
            // slot without one.
            if (c.kinds[slot] == P) {
                EXPECT_EQ(lobby.slots[slot].nMachine, id) << "slot " << slot + 1;
            }
        }
        for (const auto& machine : rig.machines) {
            // Slots are counted from 1 and collected in ascending order, and the comparison is
            // sensitive to order. The first joiner of two_joiners_fill must report {2, 3}.
            std::vector<int> expected;
            for (std::size_t slot = 0; slot < 4; ++slot)
                if (lobby.slots[slot].nKind == P &&
                    lobby.slots[slot].nMachine == machine->pGame->LocalMachine())
                    expected.push_back(static_cast<int>(slot) + 1);
            EXPECT_EQ(machine->pGame->LocalSlots(), expected);
        }
    }
}

TEST(NetLobbyTest, TheHostTurnsAwayWhatItCannotSeat)
{
    struct Case {
        const char* szName;
        std::string strPassword;  // the host's
        NetJoinOptions join;
        bool bStarted;  // the game runs when it joins
        bool bRefused;
    };
    auto with = [](int persons, std::string password, bool spectate = false) {
        NetJoinOptions options = JoinOptions(persons);
        options.strPassword = std::move(password);
        options.bSpectate = spectate;
        return options;
    };
    // The host seats one person in a game of two, so one person fits and four do not. The last two
    // cases show that a running game admits a spectator, but that spectating does not excuse a
    // wrong password.
    const Case cases[] = {
        {"no_password_asked", "", with(1, "anything"), false, false},
        {"right_password", "heslo", with(1, "heslo"), false, false},
        {"wrong_password", "heslo", with(1, "hesla"), false, true},
        {"no_password_given", "heslo", with(1, ""), false, true},
        {"longer_password", "heslo", with(1, "heslo1"), false, true},
        {"too_many_persons", "", with(4, ""), false, true},
        {"player_into_running_game", "", with(1, ""), true, true},
        {"spectator_into_running_game", "", with(0, "", true), true, false},
        {"spectator_wrong_password", "heslo", with(0, "x", true), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CNetRig rig(Clean(), kIntervalMs);
        NetHostOptions options = HostOptions(1, 2);
        options.strPassword = c.strPassword;
        RigMachine& host = rig.Host(options);
        // The game has to be running before the guest is created, or its hello could arrive while
        // the lobby is still open.
        if (c.bStarted) {
            ASSERT_TRUE(host.pGame->Start());
            rig.RunFor(50);
            ASSERT_TRUE(host.pGame->IsRunning()) << host.pGame->Session()->Game().m_nStatePlayer;
        }
        RigMachine& guest = rig.JoinDirect(c.join);
        // Waits for either outcome, a machine id or a refusal, so that a wrong outcome fails at
        // the comparison below instead of running into the timeout.
        ASSERT_TRUE(rig.RunUntil(
            [&] { return guest.pGame->LocalMachine() > 0 || guest.Saw(NetEventKind::Refused); },
            3000));
        EXPECT_EQ(guest.Saw(NetEventKind::Refused), c.bRefused);
        if (c.bRefused) {
            // The refusal must not repeat the password that was offered. Searching for an empty
            // password would succeed at position 0 of any text, so a character not expected in the
            // text is searched for instead.
            EXPECT_EQ(guest.First(NetEventKind::Refused)
                          ->strText.find(c.join.strPassword.empty() ? "\x01" : c.join.strPassword),
                      std::string::npos);
            // Driving on gives a late seating or a lost connection time to show. The lobby must
            // still hold the host alone, and the guest must not report the refusal a second time
            // as a vanished host.
            rig.RunFor(100);
            EXPECT_EQ(host.pGame->Lobby().machines.size(), 1U);
            EXPECT_FALSE(guest.Saw(NetEventKind::HostGone));
        }
    }
}

TEST(NetLobbyTest, AnIPv6AddressIsRefusedWithAReasonBeforeAnythingIsSent)
{
    // No rig and no host here: Join itself has to fail, returning null and leaving the reason in
    // error.
    CNullGameView display;
    NetJoinOptions options = JoinOptions(1);
    options.strHost = "::1";
    std::string error;
    EXPECT_EQ(CNetGame::Join(options, display, error), nullptr);
    EXPECT_NE(error.find("IPv6"), std::string::npos) << error;
}

// ---- drops ----

TEST(NetDropTest, AMachineThatVanishesIsDroppedAndTheComputerPlaysItsSnakes)
{
    // Three persons fill the three slots and filling is off, so a computer can enter this game
    // just by the handover.
    CNetRig rig(Clean(), kIntervalMs);
    NetHostOptions options = HostOptions(1, 3, false);
    options.nDropAfterMs = 600;
    // Its snake goes straight until it is dropped: soon enough that it
    // does not reach the wall first.
    options.nDropBehindMs = 150;
    rig.Host(options);
    rig.Join(JoinOptions(1, "stays"));
    RigMachine& leaving = rig.Join(JoinOptions(1, "vanishes"));
    ASSERT_TRUE(rig.WaitForLobby());
    // Slot and id are read now because the game object that knows them is destroyed further down.
    const int vanishedSlot = leaving.pGame->LocalSlots().at(0);
    const int vanishedId = leaving.pGame->LocalMachine();
    ASSERT_TRUE(rig.PlayTo(40, 5000));
    // PlayTo left each machine stopping at tick 40. Zero lifts the stop; otherwise the others
    // could not play on to the drop.
    for (auto& machine : rig.machines)
        machine->nStopAt = 0;
    // Gone without a word: no more datagrams from it at all.
    leaving.pGame.reset();
    // The rig keeps destroyed games' machines in its list, so the positions still hold: 0 is the
    // host, 1 the guest that stays.
    RigMachine& host = *rig.machines[0];
    RigMachine& stays = *rig.machines[1];
    ASSERT_TRUE(rig.RunUntil([&] { return stays.Saw(NetEventKind::MachineDropped); }, 5000));
    // The tick told to the guest is the reference. The host must name the same one, since a
    // handover at different ticks would split the two games.
    const std::uint32_t from = stays.First(NetEventKind::MachineDropped)->nTick;
    EXPECT_EQ(host.First(NetEventKind::MachineDropped)->nTick, from);
    EXPECT_EQ(host.First(NetEventKind::MachineDropped)->nMachine, vanishedId);
    // The others play on past the drop (or to the game's end), alike.
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            // Sixty ticks past the drop show the computer's snake being played alike on both. A
            // game that ends sooner is accepted once it has ended on both.
            return (host.Ticks() > from + 60 && stays.Ticks() > from + 60) ||
                   (!host.pGame->IsRunning() && !stays.pGame->IsRunning());
        },
        10000));
    ExpectSameHashes(rig);
    EXPECT_EQ(host.pGame->SlotLink(vanishedSlot), NetLink::Dropped);
    EXPECT_EQ(stays.pGame->SlotLink(vanishedSlot), NetLink::Dropped);
    // The replay must tell the same story: turns of the lost slot strictly before the drop tick,
    // then exactly one handover at that tick and none for another slot.
    int handovers = 0;
    for (const GameInput& input : host.pGame->RecordedReplay().inputs) {
        if (input.eKind == GameInput::Kind::Turn && input.nPlayer == vanishedSlot) {
            EXPECT_LT(input.nTick, from);
        }
        if (input.eKind == GameInput::Kind::Handover) {
            EXPECT_EQ(input, (GameInput{GameInput::Kind::Handover, from, vanishedSlot, 0}));
            ++handovers;
        }
    }
    EXPECT_EQ(handovers, 1);
    // This asks the guest's agreed game, so it shows that the handover reached the guest and not
    // just the host's record.
    EXPECT_EQ(stays.pGame->AgreedSession()->Game().Snake(vanishedSlot).playerInfo.playerType,
              ComputerPlayer);
}

// The bytes of a message of `type` for `game` and `tick`, with `turns`, or
// one empty frame for frames.
std::string Message(NetMsg type, std::uint8_t game = 0, std::uint32_t tick = 0,
                    std::vector<NetTurn> turns = {})
{
    NetMessage message;
    message.eType = type;
    message.nGame = game;
    message.nTick = tick;
    message.turns = std::move(turns);
    // A frames message without frames is malformed in itself; with one frame it gets further than
    // that check.
    if (type == NetMsg::Frames)
        message.frames.emplace_back();
    // One person and no spectator flag, so the raw peer asks for a player's slot.
    if (type == NetMsg::Hello) {
        message.nPersons = 1;
        message.strName = "raw";
    }
    return EncodeNetMessage(message);
}

TEST(NetHostileTest, APeerThatBreaksTheProtocolIsDroppedAndTheOthersPlayOn)
{
    struct Case {
        const char* szName;
        bool bHello;  // it joins as a player first, and the game starts
        // Builds the offending message from the Start the raw peer received, whose game number it
        // must carry to count for this game, and from a slot that belongs to the guest. A null
        // function means that nothing is sent.
        std::function<std::string(const NetMessage& start, int otherSlot)> bad;
    };
    const Case cases[] = {
        {"garbage_before_hello", false,
         [](const NetMessage&, int) { return std::string("\x01\x02garbage"); }},
        {"frames_before_hello", false,
         [](const NetMessage&, int) { return Message(NetMsg::Frames); }},
        {"garbage_in_game", true, [](const NetMessage&, int) { return std::string(300, '\xFF'); }},
        {"another_machines_slot", true,
         [](const NetMessage& start, int other) {
             // A well-formed turn in direction 1 whose one offence is the slot: it belongs to the
             // guest, not to the sender.
             return Message(NetMsg::Input, start.nGame, 0, {{static_cast<std::uint8_t>(other), 1}});
         }},
        {"tick_out_of_window", true,
         [](const NetMessage& start, int) { return Message(NetMsg::Input, start.nGame, 5000); }},
        {"a_hosts_message", true,
         [](const NetMessage& start, int) { return Message(NetMsg::Frames, start.nGame); }},
        {"hash_never_run", true,
         [](const NetMessage& start, int) { return Message(NetMsg::Hash, start.nGame, 8000); }},
        // Its link stays up (ENet acknowledges), but it sends no turns.
        {"no_turns_at_all", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CNetRig rig(Clean(), kIntervalMs);
        NetHostOptions options = HostOptions(1, 3, false);
        options.nDropAfterMs = 800;
        // Behind the game by this much, it is dropped before its snake,
        // going straight, reaches the wall.
        options.nDropBehindMs = 150;
        // Host and guest take slots 1 and 2, which leaves slot 3 for the raw peer. The checks of
        // slots[2] and SlotLink(3) below rely on this order.
        RigMachine& host = rig.Host(options);
        RigMachine& guest = rig.JoinDirect(JoinOptions(1));
        // This must come before the raw hello: WaitForLobby wants as many machines in the lobby as
        // in the rig, and the raw peer is not one of the rig's.
        ASSERT_TRUE(rig.WaitForLobby());
        CRawPeer raw(rig.HostPort());
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                // The rig does not know the raw peer, so each wait has to service it here or its
                // connection would stand still.
                raw.Service();
                return raw.bConnected;
            },
            2000));
        if (c.bHello) {
            raw.Send(Message(NetMsg::Hello));
            ASSERT_TRUE(rig.RunUntil(
                [&] {
                    raw.Service();
                    return raw.Got(NetMsg::Lobby) &&
                           host.pGame->Lobby().slots[2].nKind == NET_SLOT_PERSON;
                },
                2000));
            // Start is called directly instead of through PlayTo, which would wait without
            // servicing the raw peer. The stop is set first so that no machine runs past it.
            for (auto& machine : rig.machines)
                machine->nStopAt = 150;
            ASSERT_TRUE(host.pGame->Start());
            ASSERT_TRUE(rig.RunUntil(
                [&] {
                    raw.Service();
                    return raw.Got(NetMsg::Start);
                },
                2000));
        }
        // Without a hello no game starts and nothing is found, so the builder gets a default
        // message.
        const auto start =
            std::find_if(raw.received.begin(), raw.received.end(),
                         [](const NetMessage& m) { return m.eType == NetMsg::Start; });
        if (c.bad)
            raw.Send(c.bad(start == raw.received.end() ? NetMessage{} : *start,
                           guest.pGame->LocalSlots().at(0)));
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                raw.Service();
                return raw.bCut;
            },
            3000));
        // A peer that had joined leaves a dropped slot behind and the game goes on. One that never
        // said hello leaves no trace: the lobby still has its two machines.
        if (c.bHello) {
            EXPECT_TRUE(host.Saw(NetEventKind::MachineDropped));
            ASSERT_TRUE(rig.RunUntil(
                [&] {
                    // Agreed ticks are awaited on both, or the end of the game on the host, as the
                    // snakes may be out before tick 150.
                    return (host.Ticks() >= 150 && guest.Ticks() >= 150) ||
                           !host.pGame->IsRunning();
                },
                8000));
            ExpectSameHashes(rig);
            EXPECT_EQ(host.pGame->SlotLink(3), NetLink::Dropped);
        } else {
            EXPECT_EQ(host.pGame->Lobby().machines.size(), 2U);
        }
        // The guest must notice nothing worse than another player's loss, and the bad messages
        // must not pass for a difference between the games.
        EXPECT_FALSE(guest.Saw(NetEventKind::HostGone));
        EXPECT_FALSE(host.Saw(NetEventKind::Desync));
    }
}

TEST(NetHostileTest, AnotherProtocolVersionIsTurnedAwayWithAReason)
{
    CNetRig rig(Clean(), kIntervalMs);
    RigMachine& host = rig.Host(HostOptions(1, 2));
    CRawPeer raw(rig.HostPort());
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            raw.Service();
            return raw.bConnected;
        },
        2000));
    std::string hello = Message(NetMsg::Hello);
    // Byte 2 of the header holds the version. The rest stays a valid hello, so the version is the
    // one reason to turn it away.
    hello[2] = static_cast<char>(kNetProtocolVersion + 1);
    raw.Send(hello);
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            raw.Service();
            return raw.bCut;
        },
        3000));
    // The refusal has to arrive before the connection is cut, or the other side could not tell its
    // person why. It must also be the first message received.
    ASSERT_TRUE(raw.Got(NetMsg::Refuse));
    EXPECT_NE(raw.received.front().strText.find("version"), std::string::npos);
    EXPECT_EQ(host.pGame->Lobby().machines.size(), 1U);
}

// ---- spectators, the host leaving, desync ----

TEST(NetSpectatorTest, ALateSpectatorCatchesUpToTheSameGame)
{
    CNetRig rig(Clean(), kIntervalMs);
    RigMachine& host = rig.Host(HostOptions(1, 3));
    rig.Join(JoinOptions(1));
    ASSERT_TRUE(rig.WaitForLobby());
    // The other two stop at tick 120 and wait there, which gives the spectator a fixed point to
    // catch up to.
    ASSERT_TRUE(rig.PlayTo(120, 8000));
    ASSERT_GE(host.Ticks(), 20U);
    NetJoinOptions watch = JoinOptions(0, "watcher");
    watch.bSpectate = true;
    RigMachine& spectator = rig.Join(watch);
    // The same stop as the others, set before the rig next drives the spectator, so that it does
    // not show ticks past theirs.
    spectator.nStopAt = 120;
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            return spectator.Ticks() >= host.Ticks() && spectator.Saw(NetEventKind::GameStarted);
        },
        5000));
    EXPECT_TRUE(spectator.pGame->IsSpectator());
    EXPECT_TRUE(spectator.pGame->LocalSlots().empty());
    ExpectSameHashes(rig);
    // ExpectSameHashes compares just the common part. Equal last hashes also show that the
    // spectator stands where the host does.
    EXPECT_EQ(spectator.hashes.back(), host.hashes.back());
    EXPECT_FALSE(spectator.Saw(NetEventKind::Desync));
}

TEST(NetHostGoneTest, TheHostLeavingEndsTheGameEverywhere)
{
    for (const bool bVanish : {false, true}) {
        SCOPED_TRACE(bVanish ? "vanishes" : "leaves");
        CNetRig rig(Clean(), kIntervalMs);
        RigMachine& host = rig.Host(HostOptions(1, 3));
        NetJoinOptions join = JoinOptions(1);
        // The guest's own patience: a host that vanishes sends no farewell, so silence has to tell
        // the guest.
        join.nDropAfterMs = 600;
        RigMachine& guest = rig.Join(join);
        ASSERT_TRUE(rig.WaitForLobby());
        ASSERT_TRUE(rig.PlayTo(30, 5000));
        // The guest's stop is lifted so that the host's loss ends its game, not the stop at tick
        // 30.
        guest.nStopAt = 0;
        // Destroying the game makes the rig skip the host from now on. After Leave the object
        // lives on and is still driven, so its replay can be compared below.
        if (bVanish)
            host.pGame.reset();
        else
            host.pGame->Leave();
        ASSERT_TRUE(rig.RunUntil(
            [&] { return guest.Saw(NetEventKind::HostGone) && !guest.pGame->IsRunning(); }, 5000));
        // Once the host is gone a due tick must not advance the game any further.
        EXPECT_EQ(guest.pGame->Advance(100), 0);
        // A host that leaves stops the game at one tick for all.
        if (!bVanish) {
            EXPECT_TRUE(guest.Saw(NetEventKind::GameEnded));
            EXPECT_EQ(WriteReplay(guest.pGame->RecordedReplay()),
                      WriteReplay(host.pGame->RecordedReplay()));
        }
    }
}

TEST(NetDesyncTest, AChangedGameIsCaughtOnEveryMachine)
{
    CNetRig rig(Clean(), kIntervalMs);
    RigMachine& host = rig.Host(HostOptions(1, 3));
    RigMachine& changed = rig.Join(JoinOptions(1));
    RigMachine& other = rig.Join(JoinOptions(1));
    ASSERT_TRUE(rig.WaitForLobby());
    ASSERT_TRUE(rig.PlayTo(20, 5000));
    // Read before the change: the last agreed tick at which the games were still alike, from which
    // the limit below is counted.
    const std::uint32_t at = changed.Ticks();
    // One point more in one guest's agreed game. No message tells of it, so just the exchanged
    // hashes can bring it to light.
    changed.pGame->AgreedSession()->Game().Snake(1).playerInfo.score += 1;
    for (auto& machine : rig.machines)
        machine->nStopAt = 0;
    // The event is awaited on the third machine too, whose own game was not touched.
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            return host.Saw(NetEventKind::Desync) && changed.Saw(NetEventKind::Desync) &&
                   other.Saw(NetEventKind::Desync);
        },
        5000));
    for (const auto& machine : rig.machines) {
        EXPECT_FALSE(machine->pGame->IsRunning());
        // Hashes are compared at intervals of kNetHashEvery ticks, so a change after tick 20 must
        // be named by tick 20 + kNetHashEvery at the latest.
        EXPECT_LE(machine->First(NetEventKind::Desync)->nTick, at + kNetHashEvery);
    }
}

// ---- discovery ----

TEST(NetDiscoveryTest, OnlyAHostAnswers)
{
    CNetRig rig(Clean(), kIntervalMs);
    NetHostOptions options = HostOptions(1, 2);
    options.strName = "klub";
    options.strPassword = "x";
    rig.Host(options);
    // The host answers while it is serviced, as the window services it.
    auto asking = std::async(std::launch::async, [port = rig.HostPort()] {
        return FindLanGames("127.0.0.1", port, 300);
    });
    // Runs longer than the 300 ms of asking, so the host is still being serviced when the question
    // ends.
    rig.RunFor(400);
    const std::vector<NetFoundGame> found = asking.get();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].strAddress, "127.0.0.1");
    EXPECT_EQ(found[0].nPort, rig.HostPort());
    EXPECT_EQ(found[0].strHostName, "klub");
    EXPECT_EQ(found[0].nMachines, 1);
    // A finder learns that a password is needed without being told what it is.
    EXPECT_TRUE(found[0].bPassword);
    EXPECT_FALSE(found[0].bRunning);
    // The proxy's port has a socket but no game: nothing answers.
    EXPECT_TRUE(FindLanGames("127.0.0.1", rig.Proxy().Port(), 200).empty());
}

}  // namespace
