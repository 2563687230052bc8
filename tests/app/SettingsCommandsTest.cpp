// The game window's side of the settings dialogs, wired as the program wires
// them: the two settings commands empty the link and open their dialog, the
// new settings apply at the next start, Start asks for a missing nickname,
// and turning the sound on starts the synthesizer loading.
#include "ChoosePlayersDlg.h"
#include "GameWndSeams.h"
#include "DialogTestSupport.h"
#include "GameSettingsDlg.h"
#include "GameWnd.h"
#include "MainFrame.h"
#include "PlayerSettingsDlg.h"
#include "Snake.h"
#include "StringTable.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

class SettingsCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CMainFrame(WithStore(m_store));
        ASSERT_TRUE(m_frame->Create());
        m_frame->SetSoundSwitchedOn([this] { ++m_soundOn; });
        m_frame->Show();
        m_store.calls.clear();  // player 1's profile, loaded with the window
    }

    void TearDown() override
    {
        TestGame(View()).m_bRunning = false;
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    CGameWnd& View() { return m_frame->View(); }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }

    RecordingStore m_store;
    CMainFrame* m_frame = nullptr;
    int m_soundOn = 0;
};

TEST_F(SettingsCommandsTest, GameSettingsEmptyTheLinkAndApplyAtTheNextStart)
{
    View().PlayerInfo(1).name = "Tester";
    TestGame(View()).m_eLink = LinkAction::SendScore;
    wxTEST_DIALOG(Command(ID_GAME_SETTINGS),
                  ExpectDialog<CGameSettingsDlg>([this](CGameSettingsDlg& dlg) {
                      EXPECT_EQ(View().LinkText(), "") << "emptied before the dialog opens";
                      EXPECT_EQ(Shown(dlg, IDC_SPEED_LEVEL), "pomalý");
                      Choose(dlg, IDC_PLAYGROUND_SIZE, 2);
                      Choose(dlg, IDC_SPEED_LEVEL, 5);
                      Click(dlg, wxID_OK);
                      return dlg.GetReturnCode();
                  }));
    EXPECT_EQ(View().Game().m_settings.nSnakeSpeed, 60);
    EXPECT_EQ(View().Game().m_settings.nPlaygroundSize, 2);
    EXPECT_EQ(View().Game().Board().Bounds().right, 35) << "the board changes at the next start";

    Command(ID_GAME_START);
    EXPECT_TRUE(View().Game().m_bRunning);
    EXPECT_EQ(View().TickTimer().GetInterval(), 60);
    EXPECT_GT(View().Game().Board().Bounds().right, 35) << "the large playground";
}

TEST_F(SettingsCommandsTest, A333MsSpeedShowsNoLevelAndOkKeepsIt)
{
    View().PlayerInfo(1).name = "Tester";
    View().Settings().nSnakeSpeed = 333;
    wxTEST_DIALOG(Command(ID_GAME_SETTINGS),
                  ExpectDialog<CGameSettingsDlg>([](CGameSettingsDlg& dlg) {
                      EXPECT_EQ(Shown(dlg, IDC_SPEED_LEVEL), "");
                      Click(dlg, wxID_OK);
                      return dlg.GetReturnCode();
                  }));
    EXPECT_EQ(View().Game().m_settings.nSnakeSpeed, 333);
    Command(ID_GAME_START);
    EXPECT_EQ(View().TickTimer().GetInterval(), 333);
}

TEST_F(SettingsCommandsTest, TurningTheSoundOnStartsTheSynthesizerLoading)
{
    const struct {
        int before;
        int chosen;  // item chosen in "MIDI zvuky:"
        int result;  // button pressed
        int loads;
    } cases[] = {
        {0, 1, wxID_OK, 1}, {0, 1, wxID_CANCEL, 0}, {1, 1, wxID_OK, 0},
        {1, 0, wxID_OK, 0}, {0, 0, wxID_OK, 0},
    };
    for (const auto& c : cases) {
        m_soundOn = 0;
        View().Settings().nSnakeSound = c.before;
        wxTEST_DIALOG(Command(ID_GAME_SETTINGS),
                      ExpectDialog<CGameSettingsDlg>([&](CGameSettingsDlg& dlg) {
                          Choose(dlg, IDC_SNAKE_SOUND, c.chosen);
                          Click(dlg, c.result);
                          return dlg.GetReturnCode();
                      }));
        EXPECT_EQ(m_soundOn, c.loads) << c.before << " -> " << c.chosen << ", " << c.result;
    }
}

TEST_F(SettingsCommandsTest, PlayersSettingsEmptyTheLinkAndSetTheCount)
{
    TestGame(View()).m_eLink = LinkAction::HomePage;
    wxTEST_DIALOG(Command(ID_PLAYERS_SETTINGS),
                  ExpectDialog<CChoosePlayersDlg>([this](CChoosePlayersDlg& dlg) {
                      EXPECT_EQ(View().LinkText(), "");
                      EXPECT_EQ(Shown(dlg, IDC_PLAYER_COUNT), "2");
                      Choose(dlg, IDC_PLAYER_COUNT, 3);
                      Choose(dlg, IDC_TYPE_1 + 1, PersonPlayer);
                      Click(dlg, wxID_OK);
                      return dlg.GetReturnCode();
                  }));
    EXPECT_EQ(View().Game().m_settings.nNumberOfUsers, 4);
    EXPECT_EQ(View().Game().Snake(2).playerInfo.playerType, PersonPlayer);
    EXPECT_EQ(m_store.calls, (std::vector<std::string>{"load 2"}));
}

TEST_F(SettingsCommandsTest, StartAsksForAMissingNicknameAndStartsWhateverTheAnswer)
{
    const struct {
        const char* what;
        int result;
        const char* typed;
        std::vector<std::string> calls;
    } cases[] = {
        {"OK with a nickname", wxID_OK, "Ann", {"save 1"}},
        {"OK with none", wxID_OK, "", {"save 1"}},
        {"Cancel", wxID_CANCEL, "Ann", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        View().PlayerInfo(1).name.clear();
        m_store.calls.clear();
        m_store.profiles.clear();
        wxTEST_DIALOG(Command(ID_GAME_START),
                      ExpectDialog<CPlayerSettingsDlg>([&](CPlayerSettingsDlg& dlg) {
                          EXPECT_EQ(dlg.m_nPlayer, 1);
                          EXPECT_FALSE(View().Game().m_bRunning);
                          Type(dlg, IDC_NICKNAME, c.typed);
                          Type(dlg, IDC_CITY, "Ostrava");
                          Click(dlg, c.result);
                          return dlg.GetReturnCode();
                      }));
        EXPECT_TRUE(View().Game().m_bRunning) << "the game starts";
        EXPECT_EQ(m_store.calls, c.calls);
        if (c.result == wxID_OK) {
            EXPECT_EQ(m_store.profiles[1].name, c.typed);
            EXPECT_EQ(m_store.profiles[1].city, "Ostrava");
        } else {
            EXPECT_EQ(View().Game().Snake(1).playerInfo.name, "");
        }
        Command(ID_GAME_START);  // stop
        EXPECT_FALSE(View().Game().m_bRunning);
    }
    // With a nickname, Start asks nothing (an unexpected dialog fails the test).
    View().PlayerInfo(1).name = "Ann";
    Command(ID_GAME_START);
    EXPECT_TRUE(View().Game().m_bRunning);
}

}  // namespace
