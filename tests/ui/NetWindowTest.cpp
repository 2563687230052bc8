// The window in a network game, against a network of the test's own: the
// host's F2 starts the game there, the window shows that game, its persons'
// keys go to the network and not to the window's own game, a tick runs only
// once the network has its inputs, every machine keeps the game's replay,
// and the host going away brings the window's own game back.
#include "GameWnd.h"
#include "GameWndFixture.h"
#include "GameWndSeams.h"
#include "VirtualKeys.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <string>
#include <vector>

namespace {

// A network of two slots, this machine's person in slot 2; its ticks run
// as the test lets them.
class CTestNet : public CNetGame {
public:
    CTestNet(IGameView& display, bool host) : m_display(display), m_bHost(host) {}

    void Service(int) override { ++served; }
    std::vector<NetEvent> TakeEvents() override { return std::exchange(events, {}); }
    bool IsHost() const override { return m_bHost; }
    bool IsSpectator() const override { return false; }
    int LocalMachine() const override { return m_bHost ? 0 : 1; }
    const NetLobby& Lobby() const override { return m_lobby; }
    int Port() const override { return kDefaultNetPort; }
    bool Start() override
    {
        ++starts;
        m_pSession = std::make_unique<CGameSession>([] { return std::time_t{1000}; });
        CGamePlay& game = m_pSession->Game();
        game.m_settings.nNumberOfUsers = 2;
        game.m_settings.nSnakeSpeed = 60;
        for (int player = 1; player <= kMaxPlayers; ++player)
            game.Snake(player).playerInfo.playerType = PersonPlayer;
        m_pSession->Apply({GameInput::Kind::Start});
        m_display.Show(m_pSession->TakeEvents());
        events.push_back({NetEventKind::GameStarted, -1, {}, 0});
        return true;
    }
    bool IsRunning() const override
    {
        return !ended && m_pSession && m_pSession->Game().m_bRunning;
    }
    CGameSession* Session() override { return m_pSession.get(); }
    CGameSession* AgreedSession() override { return m_pSession.get(); }
    const std::vector<std::uint64_t>& AgreedHashes() const override { return m_hashes; }
    bool TakeRedraw() override { return std::exchange(redraw, false); }
    std::uint32_t Rollbacks() const override { return 0; }
    std::vector<int> LocalSlots() const override { return {2}; }
    void LocalTurn(int slot, int direction) override
    {
        turns.push_back(std::to_string(slot) + ":" + std::to_string(direction));
    }
    int Advance(int maxTicks) override
    {
        int run = 0;
        for (; run < maxTicks && ready > 0 && IsRunning(); ++run, --ready) {
            m_pSession->Tick();
            m_display.Show(m_pSession->TakeEvents());
        }
        return run;
    }
    NetLink SlotLink(int slot) const override
    {
        return slot == 1 ? link : slot == 2 ? NetLink::Local : NetLink::Computer;
    }
    Replay RecordedReplay() const override
    {
        Replay replay;
        replay.nTicks = m_pSession ? m_pSession->TickCount() : 0;
        return replay;
    }
    void Leave() override { ++leaves; }

    std::vector<NetEvent> events;
    std::vector<std::string> turns;
    int ready = 0;   // ticks whose inputs are in
    int served = 0;  // the times the network was served
    bool redraw = false;
    int starts = 0;
    int leaves = 0;
    NetLink link = NetLink::Good;
    bool ended = false;  // the game ended here (the host went), its session as it was

private:
    IGameView& m_display;
    bool m_bHost;
    NetLobby m_lobby;
    std::vector<std::uint64_t> m_hashes;
    std::unique_ptr<CGameSession> m_pSession;
};

class NetWindowTest : public CGameWndFixture {
protected:
    void SetUp() override
    {
        GameServices services;
        services.keepReplay = [this](const Replay& replay, const std::vector<std::string>& names) {
            m_keptTicks.push_back(replay.nTicks);
            m_keptNames = names;
        };
        ASSERT_NO_FATAL_FAILURE(OpenWindow(services));
        m_wnd->PlayerInfo(1).name = "Eva";
    }

    // The network's service timer once.
    void Serve()
    {
        PumpUntil([] { return false; }, 30);
    }

    CTestNet* Begin(bool host)
    {
        auto net = std::make_unique<CTestNet>(*m_wnd, host);
        CTestNet* raw = net.get();
        m_wnd->BeginNetGame(std::move(net));
        return raw;
    }

    std::vector<unsigned> m_keptTicks;
    std::vector<std::string> m_keptNames;
};

TEST_F(NetWindowTest, TheHostStartsAndTheTicksWaitForTheirInputs)
{
    CTestNet* net = Begin(true);
    KeyDown(WXK_F2);
    EXPECT_EQ(net->starts, 1);
    m_wnd->StopTickTimer();  // the test sends the timer's ticks itself
    Serve();
    ASSERT_TRUE(net->IsRunning());
    EXPECT_EQ(&m_wnd->ShownGame(), &net->Session()->Game())
        << "the window shows the network's game";
    EXPECT_FALSE(m_wnd->IsRunning()) << "the window's own game waits";
    EXPECT_EQ(net->Session()->Game().Snake(2).playerInfo.name, "Eva") << "the person here";
    EXPECT_EQ(net->Session()->Game().Snake(1).playerInfo.name, "Hráč 1");

    KeyDown(WXK_UP);
    const std::vector<std::string> turns = {"2:" + std::to_string(DirUp)};
    EXPECT_EQ(net->turns, turns) << "player 1's arrows steer this machine's slot";

    FireTickTimer(*m_wnd);
    Serve();
    EXPECT_EQ(net->Session()->TickCount(), 0u) << "no inputs, no tick";
    net->ready = 5;
    Serve();
    EXPECT_EQ(net->Session()->TickCount(), 1u) << "the tick that was due, and no more";

    KeyDown(WXK_F5);
    EXPECT_FALSE(net->Session()->IsPaused()) << "a network game does not pause";

    // A level's pause keeps the network served all along; no tick runs.
    net->served = 0;
    net->ready = 5;
    m_wnd->Show({GameEvent::Of(GameEvent::Kind::LevelPause, 0, 200)});
    ASSERT_TRUE(m_wnd->IsHolding());
    FireTickTimer(*m_wnd);
    Serve();
    EXPECT_EQ(net->Session()->TickCount(), 1u) << "held";
    EXPECT_TRUE(PumpUntil([this] { return !m_wnd->IsHolding(); }, 3000));
    EXPECT_GE(net->served, 10) << "the network was served meanwhile";
}

TEST_F(NetWindowTest, AGameOverIsKeptAndTheHostGoingBringsTheOwnGameBack)
{
    CTestNet* net = Begin(false);
    KeyDown(WXK_F2);  // a guest's F2 leaves the network game
    EXPECT_EQ(NetGameOf(m_wnd->Play()), nullptr);

    net = Begin(false);
    net->Start();
    m_wnd->StopTickTimer();
    Serve();
    net->ready = 3;
    for (int tick = 0; tick < 3; ++tick)
        FireTickTimer(*m_wnd);
    Serve();
    EXPECT_EQ(net->Session()->TickCount(), 3u);
    net->link = NetLink::Waiting;
    Serve();
    net->Session()->Apply({GameInput::Kind::Stop});
    Serve();
    EXPECT_EQ(m_keptTicks, std::vector<unsigned>{3}) << "the game's replay is kept";

    net->events.push_back({NetEventKind::HostGone, 0, "the host went", 0});
    wxTEST_DIALOG(Serve(), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(NetGameOf(m_wnd->Play()), nullptr);
    EXPECT_EQ(&m_wnd->ShownGame(), &m_wnd->Game()) << "the window's own game is back";
}

TEST_F(NetWindowTest, AGuestIsToldWhatF2DoesAndKeepsTheGameSoFarWhenTheHostDies)
{
    const std::string own = m_wnd->StatusText();
    CTestNet* net = Begin(false);
    EXPECT_EQ(m_wnd->StatusText(), "Odejít ( F2 )") << "F2 on a guest leaves";
    net->Start();
    m_wnd->StopTickTimer();
    Serve();
    net->ready = 4;
    for (int tick = 0; tick < 4; ++tick)
        FireTickTimer(*m_wnd);
    Serve();
    ASSERT_EQ(net->Session()->TickCount(), 4u);
    // The host dies mid-game: the game ends here as it stood.
    net->ended = true;
    net->events.push_back({NetEventKind::HostGone, 0, "the host went", 0});
    wxTEST_DIALOG(Serve(), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(m_keptTicks, std::vector<unsigned>{4}) << "the game so far is kept";
    EXPECT_EQ(m_wnd->StatusText(), own) << "the window's own game's text is back";
}

}  // namespace
