// A network game's play against a fake view and a fake network: what the
// network's events make of it, its turns, its ticks as their inputs come
// in, and its label.
#include "FakePlayView.h"
#include "LocalPlay.h"
#include "NetPlay.h"
#include "PlayTexts.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two slots, this machine's person in slot 2; a game's ticks run as the
// test lets them.
class CFakeNet : public CNetGame {
public:
    // Machine 0 is the host and machine 1 the guest, each with a person in one slot. The array
    // counts from 0, while slots elsewhere count from 1, so slots[1] is slot 2. Slot 2 is the
    // local one whichever side is played.
    explicit CFakeNet(bool host) : m_bHost(host)
    {
        m_lobby.machines = {{0, "host", 5, true, false}, {1, "guest", 5, true, false}};
        m_lobby.slots[0] = {NET_SLOT_PERSON, 0, 1};
        m_lobby.slots[1] = {NET_SLOT_PERSON, 1, 1};
    }

    void Service(int) override {}
    // Events are handed over once; the list is empty afterwards.
    std::vector<NetEvent> TakeEvents() override { return std::exchange(events, {}); }
    bool IsHost() const override { return m_bHost; }
    bool IsSpectator() const override { return false; }
    int LocalMachine() const override { return m_bHost ? 0 : 1; }
    const NetLobby& Lobby() const override { return m_lobby; }
    int Port() const override { return kDefaultNetPort; }
    // Builds a two-player session and starts it at once. All snakes are made persons, so none is
    // steered by the computer.
    bool Start() override
    {
        m_pSession = std::make_unique<CGameSession>([] { return std::time_t{1000}; });
        CGamePlay& game = m_pSession->Game();
        game.m_settings.nNumberOfUsers = 2;
        for (int player = 1; player <= kMaxPlayers; ++player)
            game.Snake(player).playerInfo.playerType = PersonPlayer;
        m_pSession->Apply({GameInput::Kind::Start});
        m_pSession->ClearEvents();
        // The play hears of the start only when it next takes the events, so tests fire the
        // Service timer after Start.
        events.push_back({NetEventKind::GameStarted, -1, {}, 0});
        return true;
    }
    bool IsRunning() const override { return m_pSession && m_pSession->Game().m_bRunning; }
    CGameSession* Session() override { return m_pSession.get(); }
    // The same session as above: this network never runs ahead of the agreed state, and so reports
    // no rollbacks.
    CGameSession* AgreedSession() override { return m_pSession.get(); }
    const std::vector<std::uint64_t>& AgreedHashes() const override { return m_hashes; }
    bool TakeRedraw() override { return false; }
    std::uint32_t Rollbacks() const override { return 0; }
    std::vector<int> LocalSlots() const override { return {2}; }
    void LocalTurn(int slot, int direction) override { turns.push_back({slot, direction}); }
    // Each tick uses up one of the ready inputs. With ready at 5 and maxTicks at 1, one tick runs
    // and 4 stay ready; with ready at 0 nothing runs and 0 is returned. The end of the game stops
    // the loop too.
    int Advance(int maxTicks) override
    {
        int run = 0;
        for (; run < maxTicks && ready > 0 && IsRunning(); ++run, --ready)
            m_pSession->Tick();
        m_pSession->ClearEvents();
        return run;
    }
    NetLink SlotLink(int slot) const override { return slot == 2 ? NetLink::Local : NetLink::Good; }
    // Only the tick count is filled in, enough to tell how much of a game was kept.
    Replay RecordedReplay() const override
    {
        Replay replay;
        replay.nTicks = m_pSession ? m_pSession->TickCount() : 0;
        return replay;
    }
    void Leave() override
    {
        ++leaves;
        if (pLeft != nullptr)
            ++*pLeft;
    }

    std::vector<NetEvent> events;
    std::vector<std::pair<int, int>> turns;
    int ready = 0;
    int leaves = 0;
    // The play owns the network and destroys it, after which leaves can no longer be read.
    int* pLeft = nullptr;  // counts the leaves beyond the network's life

private:
    bool m_bHost;
    NetLobby m_lobby;
    std::vector<std::uint64_t> m_hashes;
    std::unique_ptr<CGameSession> m_pSession;
};

// Packs what the play passes in into one text: a host in the lobby with two slots gives "lobby
// host 2".
std::string FakeLabel(bool running, bool host, const std::vector<NetSlotLink>& slots)
{
    return std::string(running ? "running" : "lobby") + (host ? " host " : " guest ") +
           std::to_string(slots.size());
}

class NetPlayTest : public testing::Test {
protected:
    // May be called again within a test; the new play then replaces the old one along with its
    // network.
    void Begin(bool host)
    {
        m_own.Game().Snake(1).playerInfo.name = "Eva";
        m_own.Game().m_settings.nNumberOfUsers = 1;
        auto net = std::make_unique<CFakeNet>(host);
        // Taken before ownership moves to the play; valid only as long as that play lives.
        m_pNet = net.get();
        m_pPlay =
            std::make_unique<CNetPlay>(m_view, std::move(net), m_own.Game(), FakeLabel, nullptr);
        // Set before Begin, so the label and status reported there already go through this play.
        m_view.play = m_pPlay.get();
        m_pPlay->Begin();
    }

    // A game of `ticks` ticks under way.
    void PlayTicks(int ticks)
    {
        // Starts the network directly, so a guest can get a game under way too; the Service timer
        // then delivers the start to the play.
        m_pNet->Start();
        m_pPlay->TimerFired(PlayTimer::Service);
        // As many inputs as ticks, so no call to Tick has to wait.
        m_pNet->ready = ticks;
        for (int tick = 0; tick < ticks; ++tick)
            m_pPlay->Tick();
        ASSERT_EQ(m_pNet->Session()->TickCount(), static_cast<unsigned>(ticks));
    }

    // The order matters: the play is given the view and the own game, so both are declared before
    // it and destroyed after it.
    CFakePlayView m_view;
    CLocalPlay m_own{m_view, {}, nullptr};
    CFakeNet* m_pNet = nullptr;
    std::unique_ptr<CNetPlay> m_pPlay;
};

TEST_F(NetPlayTest, TheNetworksEventsEndThePlayOrTellOnTheStrip)
{
    const struct {
        const char* what;
        NetEventKind kind;
        bool ended;
        std::string message;  // the start of the message box's text; empty: none
        bool kept;            // the game so far is kept
        std::string status;   // the state field's text afterwards; empty: unchanged
    } cases[] = {
        {"a machine dropped", NetEventKind::MachineDropped, false, "", false, "guest odpojen"},
        {"the game ended", NetEventKind::GameEnded, false, "", true, ""},
        {"the host gone", NetEventKind::HostGone, true, "Hostitel síťové hry se odpojil", true, ""},
        {"the games went apart", NetEventKind::Desync, true, "Hra se na počítačích rozešla", true,
         ""},
        {"refused", NetEventKind::Refused, true, "Ke hře se nelze připojit: full", false, ""},
        {"the lobby changed", NetEventKind::LobbyChanged, false, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so a new view drops the messages, replays and timers of the
        // row before, and its pointer to the old play.
        m_view = CFakePlayView();
        Begin(false);
        ASSERT_NO_FATAL_FAILURE(PlayTicks(2));
        // Rows with an empty status expect exactly this text after the event.
        const std::string before = m_pPlay->StatusText();
        // The 1 is the guest's machine number in the lobby, which is how its name gets into "guest
        // odpojen".
        m_pNet->events.push_back({c.kind, 1, c.kind == NetEventKind::Refused ? "full" : "", 0});
        m_pPlay->TimerFired(PlayTimer::Service);
        EXPECT_EQ(m_pPlay->HasEnded(), c.ended);
        if (c.message.empty()) {
            EXPECT_TRUE(m_view.messages.empty());
        } else {
            ASSERT_EQ(m_view.messages.size(), 1u);
            // rfind from position 0 finds the text only at the very start, so this is a prefix
            // check.
            EXPECT_EQ(m_view.messages.front().rfind(c.message, 0), 0u) << m_view.messages.front();
        }
        EXPECT_EQ(m_view.kept.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(m_view.kept.front().nTicks, 2u);
        }
        EXPECT_EQ(m_pPlay->StatusText(), c.status.empty() ? before : c.status);
        // Leaving keeps a game still on as far as it went, and none twice;
        // it leaves the network once.
        m_pPlay->Leave();
        // After a drop, the count goes from 0 to 1 here; after the game's end, it was 1 already
        // and stays so.
        EXPECT_EQ(m_view.kept.size(), 1u);
        EXPECT_EQ(m_pNet->leaves, 1);
        EXPECT_FALSE(m_view.IsTimerRunning(PlayTimer::Service));
    }
}

TEST_F(NetPlayTest, TheHostStartsAndTheTicksWaitForTheirInputs)
{
    Begin(true);
    EXPECT_TRUE(m_view.IsTimerRunning(PlayTimer::Service));
    EXPECT_EQ(m_pPlay->StatusText(), res::LoadString(res::IDS_START_HINT));
    EXPECT_EQ(m_pPlay->Label(), "lobby host 2");
    // For the host in the lobby F2 means start; a guest's play counts as on from the beginning.
    EXPECT_FALSE(m_pPlay->IsOn()) << "the host's F2 starts";
    EXPECT_EQ(&m_pPlay->Game(), &m_own.Game()) << "before the game, the own game shows";

    m_pPlay->StartStop();
    // The start is queued by the network, and this takes it in: only now do the game, names and
    // label switch over.
    m_pPlay->TimerFired(PlayTimer::Service);
    ASSERT_TRUE(m_pNet->IsRunning());
    EXPECT_FALSE(m_pPlay->HasEnded());
    EXPECT_EQ(&m_pPlay->Game(), &m_pNet->Session()->Game());
    EXPECT_EQ(m_pPlay->Game().Snake(2).playerInfo.name, "Eva") << "the person here";
    EXPECT_EQ(m_pPlay->Game().Snake(1).playerInfo.name, "host") << "by the lobby's name";
    EXPECT_EQ(m_view.links.back(), "running host 2") << "the links follow the game";

    m_pPlay->Steer(1, DirUp);
    // Dropped: only one person plays here, so player 2's keys reach no slot.
    m_pPlay->Steer(2, DirDown);
    EXPECT_EQ(m_pNet->turns, (std::vector<std::pair<int, int>>{{2, DirUp}}))
        << "player 1's keys steer this machine's slot";

    // The tick cannot run but stays due, and the Service timer makes up for it once inputs are
    // there.
    m_pPlay->Tick();
    EXPECT_EQ(m_pNet->Session()->TickCount(), 0u) << "no inputs, no tick";
    m_pNet->ready = 5;
    // Five inputs are ready and one tick is due, so one runs and four inputs stay over.
    m_pPlay->TimerFired(PlayTimer::Service);
    EXPECT_EQ(m_pNet->Session()->TickCount(), 1u) << "the tick that was due, and no more";
    m_view.holding = true;
    // Inputs are at hand here, so only the hold can keep the count at 1.
    m_pPlay->Tick();
    EXPECT_EQ(m_pNet->Session()->TickCount(), 1u) << "a level's pause holds the ticks";
    m_view.holding = false;

    EXPECT_FALSE(m_pPlay->CanPause()) << "a network game does not pause";
    EXPECT_TRUE(m_pPlay->IsOn());
    // The same call that started the game from the lobby leaves it now that one is running.
    m_pPlay->StartStop();
    EXPECT_TRUE(m_pPlay->HasEnded()) << "the host's F2 in a game leaves it";
}

TEST_F(NetPlayTest, AGuestsF2Leaves)
{
    Begin(false);
    EXPECT_EQ(m_pPlay->StatusText(), "Odejít ( F2 )");
    EXPECT_TRUE(m_pPlay->IsOn());
    // Ends the play without destroying it, so it can still be asked.
    m_pPlay->StartStop();
    EXPECT_TRUE(m_pPlay->HasEnded());
    int left = 0;
    // Attached after F2, so the one leave counted comes from destroying the play. The counter
    // lives in the test because m_pNet dangles after the reset.
    m_pNet->pLeft = &left;
    m_pPlay.reset();
    EXPECT_EQ(left, 1) << "the network is left when the play goes";
}

}  // namespace
