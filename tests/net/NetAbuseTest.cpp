// What a hostile network or a bad link does to a game, on 127.0.0.1: a
// long evening of reconnects, a flood of connects never completed, a
// machine that brings a frame now and then, a joiner behind a lossy link,
// password guessing, hostile texts and clocks from a host, and discovery
// queries in bulk.
#include "NetRig.h"
#include "OutsideText.h"
#include "PasswordGuard.h"
#include "RawPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <set>

namespace {

// The tick interval for the rigs here that have no pace to measure; the two pace tests set longer
// ones of their own.
constexpr int kIntervalMs = 15;

// Returns the encoded bytes, not the message, so that a raw peer can send them as they are. It
// asks for one person.
std::string Hello(const std::string& name = "raw", const std::string& password = "")
{
    NetMessage hello;
    hello.eType = NetMsg::Hello;
    hello.nPersons = 1;
    hello.strName = name;
    hello.strPassword = password;
    return EncodeNetMessage(hello);
}

// ---- joining ----

TEST(NetJoinTest, ThreeHundredJoinsWithReconnectsAreAllWelcomed)
{
    CNetRig rig(LinkConditions{}, kIntervalMs);
    RigMachine& host = rig.Host(HostOptions(1, 2));
    CNullGameView display;
    // Ordered, so that the last element is the highest id given out; the check after the rounds
    // reads it there.
    std::set<int> ids;
    int welcomed = 0;
    for (int round = 0; round < 75; ++round) {
        std::vector<std::unique_ptr<CNetGame>> guests;
        // Four at once: as many as join from one address at a time.
        for (int i = 0; i < 4; ++i) {
            NetJoinOptions options = JoinOptions(0, "again");
            options.strHost = "127.0.0.1";
            options.nPort = rig.HostPort();
            std::string error;
            guests.push_back(CNetGame::Join(options, display, error));
            ASSERT_TRUE(guests.back()) << error;
        }
        // These guests come straight from CNetGame::Join and not from the rig, so the predicates
        // below have to service them; without it neither their joining nor their leaving would
        // move on.
        auto serviceGuests = [&] {
            for (auto& guest : guests)
                guest->Service(0);
        };
        // An id above 0 is the sign that a guest was welcomed. All four must have theirs before
        // any leaves, so that a round holds four joined at the same time.
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                serviceGuests();
                return std::all_of(guests.begin(), guests.end(),
                                   [](const auto& guest) { return guest->LocalMachine() > 0; });
            },
            3000))
            << "round " << round << ", " << welcomed << " welcomed so far";
        for (auto& guest : guests) {
            ids.insert(guest->LocalMachine());
            ++welcomed;
            guest->Leave();
        }
        // Waits until the host alone is left in the lobby. The guests are still serviced
        // meanwhile, and the next round's four don't meet machines of this one that have yet to
        // go.
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                serviceGuests();
                return host.pGame->Lobby().machines.size() == 1;
            },
            3000));
    }
    // 75 rounds of 4 guests. Had each join taken an id of its own, the highest would be at least
    // 300; a bound of 4 holds only if the ids of those gone are given again.
    EXPECT_EQ(welcomed, 300);
    EXPECT_LE(*ids.rbegin(), 4) << "the ids of the machines gone come back";
}

TEST(NetJoinTest, JoiningWorksWhileHalfOpenConnectsArrive)
{
    CNetRig rig(LinkConditions{}, kIntervalMs);
    RigMachine& host = rig.Host(HostOptions(1, 2));
    // Thirty a second, each from an address of its own that never confirms
    // (as spoofed ones cannot): more than the host has peers for a while.
    std::vector<std::unique_ptr<CRawPeer>> flood;
    std::int64_t nextAt = RigNowMs();
    auto floodOn = [&] {
        if (RigNowMs() < nextAt)
            return;
        // Moves on from the time that was due, not from now, so a late call doesn't lower the
        // rate: the calls after it catch up, one connect at a time. 33 ms apart is about 30 a
        // second.
        nextAt += 33;
        const std::string from = "127.0.0." + std::to_string(2 + flood.size() % 250);
        flood.push_back(std::make_unique<CRawPeer>(rig.HostPort(), from.c_str()));
        // Sends the connect and no more. The peer is never serviced afterwards, so it doesn't
        // handle the host's reply and the connection stays half open; the list keeps it alive
        // until the test ends.
        flood.back()->Flush();
    };
    // Builds up the flood before the guest comes: 60 connects at 33 ms take about 2 seconds. The
    // wait for the guest below goes on sending them, so the join happens in the midst of the
    // flood.
    rig.RunUntil(
        [&] {
            floodOn();
            return flood.size() >= 60;
        },
        5000);
    RigMachine& guest = rig.JoinDirect(JoinOptions(1));
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            floodOn();
            return guest.pGame->LocalMachine() > 0;
        },
        2000))
        << flood.size() << " half-open connects sent";
    // The host and the guest: a connect that was never completed doesn't count as a machine in the
    // lobby.
    EXPECT_EQ(host.pGame->Lobby().machines.size(), 2U);
    EXPECT_FALSE(guest.Saw(NetEventKind::HostGone));
}

// ---- pace ----

TEST(NetPaceTest, AMachineThatBringsAFrameNowAndThenIsDroppedAndTheComputerPlaysItsSnake)
{
    // Its snake goes straight while its frames are missing: slow enough a
    // game that it is dropped before it reaches the wall.
    constexpr int kInterval = 100;
    CNetRig rig(LinkConditions{}, kInterval);
    NetHostOptions options = HostOptions(1, 2, false);
    // The two limits are set so that only the second can be met. A frame every 900 ms stays under
    // the 1000 ms of silence, but brings one tick where the game needs nine, so the machine owes a
    // frame for more than 250 ms long before the next one comes.
    options.nDropAfterMs = 1000;
    options.nDropBehindMs = 250;
    RigMachine& host = rig.Host(options);
    CRawPeer drip(rig.HostPort());
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            drip.Service();
            return drip.bConnected;
        },
        2000));
    drip.Send(Hello("drip"));
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            drip.Service();
            // Index 1 is slot 2, the one checked as Snake(2) and in the handover further down. The
            // game must not start before the slot is a person's, or there would be no machine to
            // drop.
            return host.pGame->Lobby().slots[1].nKind == NET_SLOT_PERSON;
        },
        2000));
    ASSERT_TRUE(host.pGame->Start());
    // A frame for the next tick every 0.9 of the silence limit: its link
    // never goes silent.
    std::uint32_t nextTick = 0;
    std::int64_t nextAt = RigNowMs();
    const std::int64_t started = RigNowMs();
    rig.RunUntil(
        [&] {
            drip.Service();
            // The host's start message has to be in first, since an input must carry its game
            // number. It is looked up anew at each pass because servicing the peer may add to the
            // received messages.
            const auto start =
                std::find_if(drip.received.begin(), drip.received.end(),
                             [](const NetMessage& m) { return m.eType == NetMsg::Start; });
            if (start != drip.received.end() && RigNowMs() >= nextAt) {
                NetMessage input;
                input.eType = NetMsg::Input;
                input.nGame = start->nGame;
                // Counts up by one without a gap, since the merge takes only a machine's next tick
                // and calls a skipped one a fault. The frame has no turns, so the snake keeps its
                // direction.
                input.nTick = nextTick++;
                drip.Send(EncodeNetMessage(input));
                nextAt += 900;
            }
            return RigNowMs() - started >= 2000 || !host.pGame->IsRunning();
        },
        3000);
    const std::int64_t elapsed = RigNowMs() - started;
    ASSERT_TRUE(host.Saw(NetEventKind::MachineDropped));
    // The tick from which the computer plays. The handover recorded in the replay must name the
    // same one.
    const std::uint32_t from = host.First(NetEventKind::MachineDropped)->nTick;
    // The game kept its pace: most of the timer's ticks ran.
    if (host.pGame->IsRunning()) {
        // With 2000 ms gone at 100 ms a tick, 20 ticks were due and at least 12 must have been
        // shown. A game already over isn't measured, as its ticks stopped while the time ran on.
        EXPECT_GE(host.nShown, static_cast<std::uint32_t>(elapsed / kInterval * 6 / 10))
            << elapsed << " ms";
    }
    // From the drop on the computer plays the snake, on every machine and
    // in the replay, which plays back as the same game.
    CGameSession& agreed = *host.pGame->AgreedSession();
    EXPECT_EQ(agreed.Game().Snake(2).playerInfo.playerType, ComputerPlayer);
    const Replay replay = host.pGame->RecordedReplay();
    // The replay keeps the type the slot started with; the change to the computer is recorded as
    // an input at its tick. Playing it back needs both.
    EXPECT_EQ(replay.types[1], PersonPlayer);
    const auto handover =
        std::find_if(replay.inputs.begin(), replay.inputs.end(),
                     [](const GameInput& i) { return i.eKind == GameInput::Kind::Handover; });
    ASSERT_NE(handover, replay.inputs.end());
    EXPECT_EQ(*handover, (GameInput{GameInput::Kind::Handover, from, 2, 0}));
    Replay read;
    std::string error;
    // Goes through the written form and back before it is run, so a handover lost in writing or
    // reading would show as a different hash below.
    ASSERT_TRUE(ReadReplay(WriteReplay(replay), read, error)) << error;
    ReplayResult result;
    ASSERT_TRUE(RunReplay(read, result, error)) << error;
    EXPECT_EQ(result.nHash, agreed.StateHash());
}

// The wall-clock gaps between the ticks a machine showed, past the first.
struct Pace {
    std::int64_t nLongestGapMs = 0;
    std::int64_t nBehindMs = 0;  // the last tick's lateness against the timer
};

// The gaps are taken between neighbouring ticks, the lateness over the whole run. Ticks shown at
// 0, 40, 85 and 130 ms with an interval of 40 give a longest gap of 45 and a lateness of 130 - 3 *
// 40 = 10 ms.
Pace PaceOf(const RigMachine& machine, int intervalMs)
{
    Pace pace;
    const std::vector<std::int64_t>& times = machine.tickTimesMs;
    for (std::size_t i = 1; i < times.size(); ++i)
        pace.nLongestGapMs = std::max(pace.nLongestGapMs, times[i] - times[i - 1]);
    // Without a tick there is no front or back to read, and size() - 1 would wrap round. Both
    // values then stay 0, so a caller must check by other means that the machine ran at all.
    if (!times.empty())
        pace.nBehindMs =
            times.back() - times.front() - static_cast<std::int64_t>(times.size() - 1) * intervalMs;
    return pace;
}

TEST(NetPaceTest, AJoinerBehindALossyLinkDoesNotSlowTheOthers)
{
    constexpr int kInterval = 40;
    // The proxy loses 30 % of the datagrams each way; one joiner goes
    // through it, the other straight to the host.
    CNetRig rig({15, 5, 0.30, 0, 0, 0, 29}, kInterval);
    RigMachine& host = rig.Host(HostOptions(1, 3, false));
    RigMachine& lossy = rig.Join(JoinOptions(1, "lossy"));
    RigMachine& clean = rig.JoinDirect(JoinOptions(1, "clean"));
    ASSERT_TRUE(rig.WaitForLobby(10000));
    constexpr std::uint32_t kTicks = 150;
    // Has to be set on all three before the start, so that they are to stop at the same tick.
    for (auto& machine : rig.machines)
        machine->nStopAt = kTicks;
    ASSERT_TRUE(host.pGame->Start());
    rig.RunUntil(
        [&] {
            // A game that hasn't started isn't running either. Asking for the start event as well
            // keeps the wait from ending before the first tick.
            const bool bEnded = (host.Saw(NetEventKind::GameStarted) && !host.pGame->IsRunning()) ||
                                (clean.Saw(NetEventKind::GameStarted) && !clean.pGame->IsRunning());
            // Waits for the host and the clean joiner only; the lossy one may lag or be dropped
            // without holding up the test. The time limit is 150 * 40 * 2 = 12000 ms, twice what
            // the ticks take at full pace.
            return (host.nShown >= kTicks && clean.nShown >= kTicks) || bEnded;
        },
        kTicks * kInterval * 2);
    for (const RigMachine* machine : {&host, &clean}) {
        const Pace pace = PaceOf(*machine, kInterval);
        std::printf("lossy joiner at 30%%: %s showed %u ticks, stalled %u timer ticks, longest gap "
                    "%lld ms, %lld ms behind the timer (interval %d ms)\n",
                    machine == &host ? "host" : "clean joiner", machine->nShown, machine->nStalled,
                    static_cast<long long>(pace.nLongestGapMs),
                    static_cast<long long>(pace.nBehindMs), kInterval);
        // A tick within one interval of the timer's: held at most once
        // or twice for a frame, never frozen.
        EXPECT_LE(pace.nLongestGapMs, 4 * kInterval);
        // Together with the gap limit of 4 * 40 = 160 ms this rules out both one long freeze and
        // many short ones.
        EXPECT_LE(machine->nStalled, 3U);
    }
    // Printed and not checked: at such a loss the joiner may keep up or be dropped, and either is
    // accepted.
    std::printf("lossy joiner: %u ticks shown, stalled %u, dropped: %s\n", lossy.nShown,
                lossy.nStalled, host.Saw(NetEventKind::MachineDropped) ? "yes" : "no");
    // Whatever came of the lossy one, the others agree.
    const std::size_t common = std::min(host.hashes.size(), clean.hashes.size());
    // The two may have stopped at different ticks, so only the stretch both have is compared.
    // Cutting it to the shorter list also keeps std::equal from reading past the end of the
    // second.
    EXPECT_TRUE(std::equal(host.hashes.begin(),
                           host.hashes.begin() + static_cast<std::ptrdiff_t>(common),
                           clean.hashes.begin()));
}

// ---- passwords ----

TEST(NetPasswordTest, WrongPasswordsAreAnsweredEverMoreSlowly)
{
    CNetRig rig(LinkConditions{}, kIntervalMs);
    NetHostOptions options = HostOptions(1, 2);
    options.strPassword = "heslo";
    rig.Host(options);
    // A machine that joins with `password`, as the game joins.
    CNullGameView display;
    // EXPECT and not ASSERT, here and in the next lambda: ASSERT returns without a value, which a
    // lambda that returns one can't do.
    auto join = [&](const std::string& password) {
        NetJoinOptions guest = JoinOptions(1, "guess");
        guest.strHost = "127.0.0.1";
        guest.nPort = rig.HostPort();
        guest.strPassword = password;
        std::string error;
        auto game = CNetGame::Join(guest, display, error);
        EXPECT_TRUE(game) << error;
        return game;
    };
    // Waits for its answer: the refusal's text, or "welcome".
    auto answerOf = [&](CNetGame& game, std::vector<NetEvent>& events) {
        // Takes the events out as they come and gathers them in the caller's list, so that a
        // refusal is still there to be read once the wait ends. The rig runs meanwhile, or the
        // host could not answer.
        EXPECT_TRUE(rig.RunUntil(
            [&] {
                game.Service(0);
                for (NetEvent& event : game.TakeEvents())
                    events.push_back(std::move(event));
                return game.LocalMachine() > 0 ||
                       std::any_of(events.begin(), events.end(), [](const NetEvent& e) {
                           return e.eKind == NetEventKind::Refused;
                       });
            },
            3000));
        for (const NetEvent& event : events)
            if (event.eKind == NetEventKind::Refused)
                return event.strText;
        return std::string("welcome");
    };
    // One guess: how long its answer took.
    auto guess = [&](const std::string& password, std::string& answer) {
        // The clock starts before the join, so the time includes connecting. The game is gone when
        // the lambda returns, which makes each guess a new connection from the same address.
        const std::int64_t sent = RigNowMs();
        auto game = join(password);
        std::vector<NetEvent> events;
        answer = answerOf(*game, events);
        return RigNowMs() - sent;
    };
    std::string answer;
    const std::int64_t began = RigNowMs();
    for (int i = 0; i < CPasswordGuard::kFreeFailures; ++i) {
        // In the guard's own test below the first wait is 500 ms, so an answer within 400 wasn't
        // held back.
        EXPECT_LT(guess("hesla", answer), 400) << i;
        EXPECT_EQ(answer, "wrong password");
    }
    // The next waits, and meanwhile nothing from the address is checked:
    // not even the right password.
    const std::int64_t sent = RigNowMs();
    auto waiting = join("hesla");
    // The predicate is never true, so this runs for the whole 100 ms. That gives the wrong guess
    // time to reach the host and begin its wait before the right password is tried.
    rig.RunUntil(
        [&] {
            waiting->Service(0);
            return false;
        },
        100);
    EXPECT_LT(guess("heslo", answer), 400);
    // The text must tell of the wait and not call the password wrong: it wasn't checked, and the
    // player should know to try again later.
    EXPECT_NE(answer.find("wait"), std::string::npos) << answer;
    std::vector<NetEvent> events;
    // The held guess is answered only now, by the verdict on its password. The time is counted
    // from before it was sent, so it can't come out shorter than the wait the host kept.
    EXPECT_EQ(answerOf(*waiting, events), "wrong password");
    EXPECT_GE(RigNowMs() - sent, static_cast<std::int64_t>(CPasswordGuard::kFirstWaitMs));
    const std::int64_t spent = RigNowMs() - began;
    std::printf("password guesses: %d checked in %lld ms; each further one waits twice as long\n",
                CPasswordGuard::kFreeFailures + 1, static_cast<long long>(spent));
    // Once the wait is over the right password is let in.
    EXPECT_LT(guess("heslo", answer), 400);
    EXPECT_EQ(answer, "welcome");
}

TEST(NetPasswordTest, TheWaitsDoubleUpToALimitAndAnAddressStartsAfreshLater)
{
    CPasswordGuard guard;
    std::uint32_t now = 1000;
    std::vector<std::uint32_t> waits;
    for (int i = 0; i < 12; ++i) {
        // Returns how long the address has to wait after this failure, 0 while failures are still
        // free. The address is only a key here: 7 fails, and 8 shows that its failures hold back
        // nobody else.
        waits.push_back(guard.Failed(7, now));
        EXPECT_EQ(guard.IsWaiting(7, now), waits.back() > 0);
        EXPECT_FALSE(guard.IsWaiting(8, now)) << "another address";
        // Steps to the very end of the wait, where the address must no longer be waiting: the end
        // itself isn't part of it.
        now += waits.back();
        EXPECT_FALSE(guard.IsWaiting(7, now));
    }
    // Three failures are free, the fourth costs 500 ms and each one after it twice the last. The
    // tenth costs 32000; the eleventh would cost 64000 and is held at 60000, as is the twelfth.
    const std::vector<std::uint32_t> expected = {0,    0,    0,     500,   1000,  2000,
                                                 4000, 8000, 16000, 32000, 60000, 60000};
    EXPECT_EQ(waits, expected);
    // One millisecond past the time after which failures are forgotten, the next one is free like
    // a first.
    EXPECT_EQ(guard.Failed(7, now + CPasswordGuard::kForgetAfterMs + 1), 0U);
}

// ---- what a hostile host sends ----

// A host of the test's own making: it welcomes a machine that connects and
// sends it what the test says.
class CRawHost {
public:
    CRawHost()
    {
        // ENet has to be set up before any other of its calls.
        EnsureEnet();
        // The port is left at 0, so the system picks a free one. It is read back from the socket
        // below, which lets tests run side by side without a clash over a fixed port.
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        m_pHost = enet_host_create(&address, 4, 1, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(m_pHost->socket, &bound);
        nPort = bound.port;
    }
    ~CRawHost() { enet_host_destroy(m_pHost); }
    // The destructor destroys the ENet host, so a copy would destroy it a second time.
    CRawHost(const CRawHost&) = delete;
    CRawHost& operator=(const CRawHost&) = delete;

    // Services; true once a hello came.
    bool Service()
    {
        ENetEvent event;
        // A timeout of 0 takes what is there without blocking, since the guest is serviced on the
        // same thread. The loop goes on until no event is left.
        while (enet_host_service(m_pHost, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                m_pPeer = event.peer;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // Whatever packet comes first counts as the hello; its content isn't looked at.
                // The flag stays set, so later calls return true as well.
                bHello = true;
                // A received packet belongs to the receiver, who has to free it.
                enet_packet_destroy(event.packet);
            }
        }
        return bHello;
    }
    // Needs a peer, which there is only after Service has seen a connect; the tests therefore wait
    // for the hello first. The flush sends the packet now and not at the next Service.
    void Send(const NetMessage& message)
    {
        SendNetMessage(m_pPeer, message);
        enet_host_flush(m_pHost);
    }

    int nPort = 0;
    bool bHello = false;

private:
    ENetHost* m_pHost = nullptr;
    ENetPeer* m_pPeer = nullptr;
};

struct HostileText {
    const char* szWhat;
    std::string strSent;
    std::string strShown;
};

// Control and invisible characters vanish, but what stood around them stays: of the escape
// sequence only the ESC and BEL bytes go. Each invalid byte turns into one replacement character,
// so \xff, \xc0 and \xaf give three. In the last case a two-byte character doesn't fit whole after
// 31 letters and is left out. Some literals are split because a hex escape would otherwise swallow
// the letters or digits after it.
const HostileText kHostileTexts[] = {
    {"plain", "wrong password", "wrong password"},
    {"accents", "špatné heslo", "špatné heslo"},
    {"a terminal's escape sequence", "\x1b]0;owned\x07\x1b[2Jgone", "]0;owned[2Jgone"},
    {"C0 and DEL",
     "a\tb\nc\rd\x7f"
     "e",
     "abcde"},
    {"C1",
     "x\xc2\x9b"
     "31my",
     "x31my"},
    {"bidi override",
     "abc\xe2\x80\xae"
     "cba",
     "abccba"},
    {"zero width and BOM",
     "a\xe2\x80\x8b"
     "b\xef\xbb\xbf"
     "c",
     "abc"},
    {"invalid bytes",
     "a\xff"
     "b\xc0\xaf"
     "c",
     "a\xef\xbf\xbd"
     "b\xef\xbf\xbd\xef\xbf\xbd"
     "c"},
    {"cut inside a character", std::string(31, 'n') + "\xc5\xa1", std::string(31, 'n')},
};

TEST(NetTextTest, HostileTextsAreCleanedAndCutAtACharacter)
{
    for (const HostileText& c : kHostileTexts) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(ShownText(c.strSent, kMaxNetNameBytes), c.strShown);
    }
}

TEST(NetTextTest, AHostsRefusalAndNamesShowClean)
{
    for (const bool bRefuse : {true, false}) {
        SCOPED_TRACE(bRefuse ? "refusal" : "lobby names");
        for (const HostileText& c : kHostileTexts) {
            SCOPED_TRACE(c.szWhat);
            CRawHost hostile;
            CNullGameView display;
            NetJoinOptions options = JoinOptions(1);
            options.strHost = "127.0.0.1";
            options.nPort = hostile.nPort;
            std::string error;
            auto guest = CNetGame::Join(options, display, error);
            ASSERT_TRUE(guest) << error;
            // One deadline for both waits below, the one for the hello and the one for the answer.
            const std::int64_t end = RigNowMs() + 3000;
            // Both ends live on this thread and have to be serviced in turn, or the connection
            // would never be made.
            while (!hostile.Service() && RigNowMs() < end)
                guest->Service(1);
            ASSERT_TRUE(hostile.bHello);
            NetMessage message;
            if (bRefuse) {
                message.eType = NetMsg::Refuse;
                message.strText = c.strSent;
            } else {
                // The guest must be welcomed before it is sent a lobby, so this goes out first.
                NetMessage welcome;
                welcome.eType = NetMsg::Welcome;
                welcome.nMachine = 1;
                hostile.Send(welcome);
                message.eType = NetMsg::Lobby;
                message.settings.nNumberOfUsers = 2;
                message.settings.nSnakeSpeed = 100;
                message.settings.nPlaygroundSize = 2;
                message.settings.nSnakeSound = 0;
                // Cut by bytes to the longest name, which may split a character: the last case
                // keeps the first byte of its final one. The guest has to drop that stray byte and
                // show the 31 letters.
                message.machines = {{0, 0, true, false, c.strSent.substr(0, kMaxNetNameBytes)}};
            }
            hostile.Send(message);
            std::vector<NetEvent> events;
            while (RigNowMs() < end && events.empty()) {
                guest->Service(1);
                hostile.Service();
                events = guest->TakeEvents();
            }
            ASSERT_FALSE(events.empty());
            if (bRefuse) {
                EXPECT_EQ(events.front().eKind, NetEventKind::Refused);
                // Not compared with strShown, which is cut to the length of a name; a refusal has
                // a limit of its own.
                EXPECT_EQ(events.front().strText, ShownText(c.strSent, kMaxNetTextBytes));
            } else {
                ASSERT_EQ(guest->Lobby().machines.size(), 1U);
                EXPECT_EQ(guest->Lobby().machines[0].strName, c.strShown);
            }
        }
    }
}

TEST(NetClockTest, AHostClockNoReplayCanHoldIsRefusedWhenTheGameStarts)
{
    // Both ends of the type's range, and the first value above the highest clock a replay takes.
    for (const std::int64_t clock : {INT64_MAX, INT64_MIN, kMaxReplayClock + 1}) {
        SCOPED_TRACE(clock);
        CRawHost hostile;
        CNullGameView display;
        NetJoinOptions options = JoinOptions(1);
        options.strHost = "127.0.0.1";
        options.nPort = hostile.nPort;
        std::string error;
        auto guest = CNetGame::Join(options, display, error);
        ASSERT_TRUE(guest) << error;
        const std::int64_t end = RigNowMs() + 3000;
        while (!hostile.Service() && RigNowMs() < end)
            guest->Service(1);
        NetMessage welcome;
        welcome.eType = NetMsg::Welcome;
        welcome.nMachine = 1;
        hostile.Send(welcome);
        NetMessage start;
        start.eType = NetMsg::Start;
        start.nGame = 1;
        start.settings.nNumberOfUsers = 2;
        start.nStartTime = clock;
        hostile.Send(start);
        std::vector<NetEvent> events;
        while (RigNowMs() < end && events.empty()) {
            guest->Service(1);
            hostile.Service();
            events = guest->TakeEvents();
        }
        // The start must bring the refusal alone, with no event of a game begun beside it. That no
        // session exists afterwards shows that the clock was checked before one was made.
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events[0].eKind, NetEventKind::HostGone);
        EXPECT_NE(events[0].strText.find("clock"), std::string::npos) << events[0].strText;
        EXPECT_FALSE(guest->IsRunning());
        EXPECT_EQ(guest->Session(), nullptr);
    }
}

// ---- discovery ----

TEST(NetDiscoveryTest, AnswersAreFewAndNeverLargerThanTheQuery)
{
    CNetRig rig(LinkConditions{}, kIntervalMs);
    NetHostOptions options = HostOptions(1, 2);
    // The longest name there can be makes the answer as large as a name can make it, which is the
    // case the size limit has to stand.
    options.strName = std::string(kMaxNetNameBytes, 'k');
    rig.Host(options);
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    // 1000 microseconds. recv is called from within the rig's loop, so a longer block would keep
    // the host from running and answering.
    timeval quick{0, 1000};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &quick, sizeof quick);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(rig.HostPort()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    NetMessage query;
    query.eType = NetMsg::Query;
    const std::string padded = EncodeNetMessage(query);
    // The encoded query is padded to a fixed size. An answer no larger than that means that a
    // query sent under another machine's address can't bring that machine more bytes than were
    // spent on it.
    ASSERT_EQ(padded.size(), kNetQueryBytes);
    // Sends `count` queries of `bytes`; the answers' sizes.
    auto ask = [&](const std::string& bytes, int count) {
        // The queries all go out before the rig runs again, so the host meets them as one burst.
        std::vector<std::size_t> answers;
        for (int i = 0; i < count; ++i)
            sendto(sock, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to);
        rig.RunUntil(
            [&] {
                char in[512];
                const ssize_t length = recv(sock, in, sizeof in, 0);
                if (length > 0)
                    answers.push_back(static_cast<std::size_t>(length));
                // Never true, so the full 200 ms are waited and answers that come late are counted
                // too. Each pass takes at most one.
                return false;
            },
            200);
        return answers;
    };
    // The old four bytes, or the query cut short: no answer.
    EXPECT_TRUE(ask(padded.substr(0, 4), 1).empty());
    // One byte short is enough to get no answer.
    EXPECT_TRUE(ask(padded.substr(0, kNetQueryBytes - 1), 1).empty());
    // Twenty at once: a few answers, none larger than its query.
    const std::vector<std::size_t> answers = ask(padded, 20);
    ASSERT_FALSE(answers.empty());
    // Twenty queries may bring four answers at most, and at least one, or a host that never
    // answers would pass.
    EXPECT_LE(answers.size(), 4U);
    for (const std::size_t size : answers)
        EXPECT_LE(size, padded.size());
    close(sock);
    // The game's own search still finds it, the burst refilled.
    rig.RunFor(1000);
    // The search blocks until its 300 ms are over, so it runs on a thread of its own while this
    // one keeps the host going. The port is copied beforehand, so the rig isn't touched from
    // there.
    auto asking = std::async(std::launch::async, [port = rig.HostPort()] {
        return FindLanGames("127.0.0.1", port, 300);
    });
    // Longer than the search, so the host is serviced until it has ended.
    rig.RunFor(400);
    EXPECT_EQ(asking.get().size(), 1U);
}

}  // namespace
