// The play options at work in the real frame: the pause keys, the countdown
// before the first tick, the options saved from their dialog, the help
// window, the sound switch and the frame's place kept from one run to the
// next.
#include "GameStore.h"
#include "GameWnd.h"
#include "GameWndSeams.h"
#include "HelpWindow.h"
#include "Direction.h"
#include "KeyMap.h"
#include "KeyRemap.h"
#include "StringTable.h"
#include "VirtualKeys.h"
#include "MainFrame.h"
#include "OptionsDlg.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/testing.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <string>

namespace {

// Options and a placement as a settings file would give them, and what the
// program saves back.
class COptionsStore : public IGameStore {
public:
    void LoadSettings(GameSettings& settings) override { settings.nNumberOfUsers = 1; }
    void SaveSettings(const GameSettings&) override {}
    void LoadProfile(int player, CPlayerProfile& info) override
    {
        if (player == 1)
            info.name = "Eva";
    }
    void SaveProfile(int, const CPlayerProfile&) override {}
    void LoadOnlineSettings(OnlineSettings&) override {}
    void LoadOptions(GameOptions& loaded) override { loaded = options; }
    void SaveOptions(const GameOptions& saved) override
    {
        options = saved;
        ++optionSaves;
    }
    void LoadKeys(KeyLayout& loaded) override
    {
        if (hasKeys)
            loaded = keys;
    }
    void SaveKeys(const KeyLayout& saved) override
    {
        keys = saved;
        hasKeys = true;
        ++keySaves;
    }
    void LoadPlacement(WindowPlacement& loaded) override { loaded = placement; }
    void SavePlacement(const WindowPlacement& saved) override { placement = saved; }

    GameOptions options;
    int optionSaves = 0;
    bool hasKeys = false;
    KeyLayout keys{};
    int keySaves = 0;
    WindowPlacement placement;
};

// Turns the turn queue on and the pause keys off, then presses OK.
class QueueOnPauseKeysOff : public wxExpectModalBase<COptionsDlg, QueueOnPauseKeysOff> {
protected:
    int OnInvoked(COptionsDlg* dlg) const override
    {
        dynamic_cast<wxCheckBox*>(dlg->FindWindow(IDC_TURN_QUEUE))->SetValue(true);
        dynamic_cast<wxCheckBox*>(dlg->FindWindow(IDC_PAUSE_KEYS))->SetValue(false);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg->ProcessWindowEvent(ok);
        return wxID_OK;
    }
};

// Presses a key in the options dialog as the toolkit delivers it: first to
// the dialog's hook, then, if the hook lets it go on, as a character to the
// focused key button. Returns whether the hook let the key go on.
bool PressKey(COptionsDlg* dlg, int scheme, int direction, int wxKey, int character)
{
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = wxKey;
    hook.m_uniChar = static_cast<wxChar>(character);
    hook.SetEventObject(dlg);
    dlg->ProcessWindowEvent(hook);
    if (!hook.GetSkipped())
        return false;
    wxWindow* button = dlg->FindWindow(KeyButtonId(static_cast<std::size_t>(scheme), direction));
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = character;
    typed.m_uniChar = static_cast<wxChar>(character);
    typed.SetEventObject(button);
    button->ProcessWindowEvent(typed);
    return true;
}

void Click(COptionsDlg* dlg, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dlg->FindWindow(id));
    dlg->FindWindow(id)->ProcessWindowEvent(click);
}

std::string Label(COptionsDlg* dlg, int id)
{
    return dlg->FindWindow(id)->GetLabel().utf8_string();
}

// Gives the arrows' up direction a new key: first one another scheme has,
// then Esc, a command's key, then a free one; then presses OK.
class RemapArrowUp : public wxExpectModalBase<COptionsDlg, RemapArrowUp> {
protected:
    int OnInvoked(COptionsDlg* dlg) const override
    {
        const int up = KeyButtonId(0, DirUp);
        Click(dlg, up);
        EXPECT_EQ(Label(dlg, IDC_KEYS_NOTE), "Stiskněte klávesu…");
        PressKey(dlg, 0, DirUp, 'J', 'j');
        EXPECT_EQ(Label(dlg, IDC_KEYS_NOTE), "Klávesa j už patří k „Klávesy n m , j“.");
        EXPECT_EQ(Label(dlg, up), "↑") << "the key stays";

        Click(dlg, up);
        EXPECT_FALSE(PressKey(dlg, 0, DirUp, WXK_ESCAPE, WXK_ESCAPE))
            << "Esc answers the wait and does not close the dialog";
        EXPECT_EQ(Label(dlg, IDC_KEYS_NOTE), "Tato klávesa patří příkazu.");

        Click(dlg, up);
        PressKey(dlg, 0, DirUp, 'I', 'I');
        EXPECT_EQ(Label(dlg, up), "i");
        EXPECT_EQ(Label(dlg, IDC_KEYS_NOTE), "");
        Click(dlg, wxID_OK);
        return wxID_OK;
    }
};

// Gives back the first table's keys, then presses OK.
class DefaultKeys : public wxExpectModalBase<COptionsDlg, DefaultKeys> {
protected:
    int OnInvoked(COptionsDlg* dlg) const override
    {
        EXPECT_EQ(Label(dlg, KeyButtonId(1, DirUp)), "w");
        Click(dlg, IDC_KEYS_DEFAULT);
        EXPECT_EQ(Label(dlg, KeyButtonId(1, DirUp)), "d");
        Click(dlg, wxID_OK);
        return wxID_OK;
    }
};

class PlayComfortTest : public testing::Test {
protected:
    void Open()
    {
        m_frame = new CMainFrame(WithStore(m_store));
        ASSERT_TRUE(m_frame->Create());
        m_frame->Show();
        PumpUntil([] { return false; }, 50);
    }

    void TearDown() override
    {
        if (m_frame) {
            TestGame(m_frame->View()).m_bRunning = false;
            m_frame->Destroy();
        }
        wxTheApp->ProcessIdle();
    }

    CGameWnd& View() { return m_frame->View(); }

    bool KeyDown(int wxKey)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = wxKey;
        event.SetEventObject(&View());
        View().ProcessWindowEvent(event);
        return event.GetSkipped();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }

    COptionsStore m_store;
    wxWeakRef<CMainFrame> m_frame;
};

TEST_F(PlayComfortTest, PauseKeysPauseAndResumeAGameOnlyWhenTheOptionIsOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        m_store.options.bPauseKeys = on;
        Open();
        KeyDown(WXK_F2);
        ASSERT_TRUE(View().IsRunning());
        for (int key : {int{WXK_SPACE}, int{'P'}, int{WXK_ESCAPE}}) {
            const bool passedOn = KeyDown(key);
            EXPECT_EQ(View().IsPaused(), on) << key;
            EXPECT_EQ(passedOn, !on) << key;
            if (View().IsPaused())
                KeyDown(key);  // and resumes
            EXPECT_FALSE(View().IsPaused()) << key;
        }
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(PlayComfortTest, TheCountdownComesBeforeTheFirstTickAndF2StopsIt)
{
    m_store.options.bCountdown = true;
    Open();
    KeyDown(WXK_F2);
    ASSERT_TRUE(View().IsRunning());
    EXPECT_EQ(View().Countdown(), 3);
    EXPECT_FALSE(View().TickTimer().IsRunning()) << "no tick before the countdown ends";
    KeyDown(WXK_F5);
    EXPECT_FALSE(View().IsPaused()) << "F5 waits for the game";
    // The focus stays on the window under test, so the countdown runs on.
    View().SetFocus();
    EXPECT_TRUE(PumpUntil([this] { return View().Countdown() == 0; }, 6000));
    EXPECT_TRUE(View().TickTimer().IsRunning());
    EXPECT_EQ(OwnSession(View()).TickCount(), 0u) << "the first tick comes next";

    KeyDown(WXK_F2);  // stop
    KeyDown(WXK_F2);  // a new game counts down again
    EXPECT_EQ(View().Countdown(), 3);
    KeyDown(WXK_F2);
    EXPECT_FALSE(View().IsRunning());
    EXPECT_EQ(View().Countdown(), 0);
    EXPECT_FALSE(View().TickTimer().IsRunning());
}

TEST_F(PlayComfortTest, OptionsFromTheirDialogAreSavedAndTakeEffect)
{
    Open();
    wxTEST_DIALOG(Command(ID_GAME_OPTIONS), QueueOnPauseKeysOff());
    EXPECT_EQ(m_store.optionSaves, 1);
    EXPECT_EQ(m_store.options, (GameOptions{true, false, false}));
    EXPECT_EQ(View().Options(), m_store.options);
    KeyDown(WXK_F2);
    KeyDown(WXK_SPACE);
    EXPECT_FALSE(View().IsPaused()) << "the pause keys are off now";
}

// A key another scheme or a command has is refused with a note; a free one
// is taken, saved, and steers from then on instead of the old one, in this
// run and the next.
TEST_F(PlayComfortTest, RemappedKeysAreCheckedSavedAndUsed)
{
    Open();
    wxTEST_DIALOG(Command(ID_GAME_OPTIONS), RemapArrowUp());
    EXPECT_EQ(m_store.keySaves, 1);
    KeyLayout expected = DefaultKeyLayout();
    expected[0].nUp = 'i';
    EXPECT_EQ(m_store.keys, expected);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        int player = 0;
        int direction = -1;
        EXPECT_TRUE(View().KeyMap().Lookup(INPUT_CHAR, 'i', player, direction));
        EXPECT_EQ(player, 1);
        EXPECT_EQ(direction, DirUp);
        EXPECT_FALSE(View().KeyMap().Lookup(INPUT_VKEY, VK_UP, player, direction));
        if (run == 1) {
            m_frame->Destroy();
            wxTheApp->ProcessIdle();
            Open();
        }
    }
    EXPECT_EQ(m_store.keySaves, 1) << "loading saves nothing";
}

TEST_F(PlayComfortTest, DefaultKeysBringBackTheFirstTable)
{
    m_store.hasKeys = true;
    m_store.keys = DefaultKeyLayout();
    m_store.keys[1] = {'w', 's', 'a', 'e'};
    Open();
    EXPECT_EQ(View().KeyMap().Bindings()[1].m_strDescription,
              "Použití kláves: a->vlevo s->dolu e->vpravo w->nahoru");
    wxTEST_DIALOG(Command(ID_GAME_OPTIONS), DefaultKeys());
    EXPECT_EQ(m_store.keys, DefaultKeyLayout());
    EXPECT_EQ(View().KeyMap().Layout(), DefaultKeyLayout());
    EXPECT_EQ(View().KeyMap().Bindings()[1].m_strDescription,
              res::LoadString(res::IDS_SCHEME_XCVD));
}

TEST_F(PlayComfortTest, TheSoundSwitchFlipsTheSettingAndStartsTheSynthesizer)
{
    Open();
    int starts = 0;
    m_frame->SetSoundSwitchedOn([&starts] { ++starts; });
    View().Settings().nSnakeSound = 1;
    Command(ID_SOUND_SWITCH);
    EXPECT_EQ(View().Game().m_settings.nSnakeSound, 0);
    EXPECT_EQ(starts, 0);
    Command(ID_SOUND_SWITCH);
    EXPECT_EQ(View().Game().m_settings.nSnakeSound, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(PlayComfortTest, TheFramesPlaceIsKeptForTheNextRun)
{
    m_store.placement = {true, 120, 90, 700, 520, false, false};
    Open();
    const wxRect restored = m_frame->GetRect();
    m_frame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(m_store.placement.bValid);
    EXPECT_EQ(m_store.placement.nWidth, restored.width);
    EXPECT_EQ(m_store.placement.nHeight, restored.height);
    EXPECT_EQ(restored.width, 700);
    EXPECT_EQ(restored.height, 520);
}

TEST_F(PlayComfortTest, HelpListsEverySchemeWithItsPlayerAndTheOptions)
{
    Open();
    View().KeyMap().Bindings()[1].m_nPlayer = 2;
    GameOptions options;
    options.bTurnQueue = true;
    const std::string page = HelpPageHtml(View().KeyMap(), options);
    for (const CKeyBinding& binding : View().KeyMap().Bindings()) {
        std::string shown = binding.m_strDescription;  // as the page escapes it
        for (std::size_t at = shown.find('>'); at != std::string::npos; at = shown.find('>', at))
            shown.replace(at, 1, "&gt;");
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    }
    EXPECT_NE(page.find("<tr><td>Použití kláves: x-&gt;vlevo c-&gt;dolu v-&gt;vpravo "
                        "d-&gt;nahoru</td><td>2</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Pamatovat rychlé zatáčky</td><td>zapnuto</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>60</td><td>600</td><td>11</td><td>100</td></tr>"),
              std::string::npos)
        << "the fastest level: 11 points a dot";

    // The gamepads: those plugged in, else a word that none is.
    const std::string none = "<tr><td>žádný gamepad není připojen</td><td>–</td></tr>";
    const std::string& pad2 = View().KeyMap().Pads()[1].m_strDescription;
    EXPECT_NE(page.find(none), std::string::npos);
    EXPECT_EQ(page.find(pad2), std::string::npos) << "no gamepad is connected";
    View().KeyMap().SetPadPresent(2, true);
    const std::string withPad = HelpPageHtml(View().KeyMap(), options);
    EXPECT_EQ(withPad.find(none), std::string::npos);
    EXPECT_NE(withPad.find("<tr><td>" + pad2 + "</td>"), std::string::npos);
    EXPECT_EQ(withPad.find(View().KeyMap().Pads()[0].m_strDescription + "</td>"),
              std::string::npos);
}

// The help window as the toolkit shows it: the one open, or none.
wxTopLevelWindow* HelpWindow()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
            frame && frame->IsShown() && !frame->IsBeingDeleted() &&
            frame->GetTitle() == wxString::FromUTF8("Nápověda"))
            return frame;
    return nullptr;
}

TEST_F(PlayComfortTest, TheHelpWindowOpensOverTheGameAndEscOrCtrlWCloseIt)
{
    Open();
    m_frame->SetSize(300, 200, 800, 600);
    PumpUntil([] { return false; }, 50);
    const struct {
        int key;
        int modifiers;
        bool closes;
    } cases[] = {{WXK_ESCAPE, wxMOD_NONE, true},
                 {'W', wxMOD_CONTROL, true},
                 {'W', wxMOD_NONE, false},
                 {WXK_ESCAPE, wxMOD_SHIFT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        Command(ID_HELP_WINDOW);
        wxTopLevelWindow* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        const wxPoint middle = help->GetScreenRect().GetPosition() + help->GetSize() / 2;
        const wxPoint game = m_frame->GetScreenRect().GetPosition() + m_frame->GetSize() / 2;
        EXPECT_LE(std::abs(middle.x - game.x), 2) << "centred over the game";
        EXPECT_LE(std::abs(middle.y - game.y), 2) << "centred over the game";

        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.key;
        key.m_controlDown = (c.modifiers & wxMOD_CONTROL) != 0;
        key.m_shiftDown = (c.modifiers & wxMOD_SHIFT) != 0;
        key.SetEventObject(help);
        help->ProcessWindowEvent(key);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(HelpWindow() == nullptr, c.closes);
        if (wxTopLevelWindow* left = HelpWindow()) {
            left->Destroy();
            wxTheApp->ProcessIdle();
        }
    }
}

}  // namespace
