// The game window driven by real wx events: the states and their
// transitions, the keys, characters and mouse gestures, the link field, the
// command enablers, the help box, the tick timer and the settings store.
#include "GameStore.h"
#include "GameWndFixture.h"
#include "GameWndSeams.h"
#include "GameWnd.h"
#include "StatusStrip.h"
#include "StringTable.h"
#include "VirtualKeys.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/rawbmp.h>
#include <wx/testing.h>

#include <string>

namespace {

// Hands a live game window made-up events one at a time and reads back its state, texts, cursor
// mode, timer and back buffer. The handlers run before the sending call returns, so state checks
// can follow at once; tests that need painting, ticks or real focus changes pump the event loop
// with PumpUntil or force a repaint with Update. Each fixture test has a fresh window with default
// services, and states that take a whole game to reach are written straight into the session
// through TestGame. The last test builds a window without a frame to see what it loads and saves.
const std::string& Text(int id) { return res::LoadString(id); }

// What the window's update handler wrote into a wxUpdateUIEvent: the state a menu item would take
// on.
struct UiState {
    bool enabled;
    bool checked;
    std::string text;
};

class GameWndTest : public CGameWndFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow()); }

    // `left` is the button's state carried by the event and is independent of `type`: a drag is a
    // motion with true, and a release is LEFT_UP with false, as the button is already up by then.
    void Mouse(wxEventType type, int x, int y, bool left, bool shift = false)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = left;
        event.m_shiftDown = shift;
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
    }

    // Sends only the event; the real keyboard focus stays where it is, so a test can lose and
    // regain focus in any order.
    void Focus(wxEventType type)
    {
        wxFocusEvent event(type);
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
    }

    UiState Query(int id)
    {
        // A new event starts disabled, unchecked and without text, so a false in the result can
        // also mean that no handler set the value.
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
        return {event.GetEnabled(), event.GetChecked(), event.GetText().utf8_string()};
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
    }

    // The game over with the score entry offered, as a tick leaves it.
    void EndGame(LinkAction link)
    {
        // F2 toggles: from idle it starts a game, and with a game running it stops it. Either way
        // the lines below force the same state. The timer is stopped by hand because clearing
        // m_bRunning directly does not stop it, and the link is set last because a start empties
        // it.
        KeyDown(WXK_F2);
        m_wnd->StopTickTimer();
        TestGame(*m_wnd).m_bRunning = false;
        TestGame(*m_wnd).m_eLink = link;
    }

    wxPoint LinkPoint() const
    {
        // Column 50, halfway down the second text line: with characters of 8 x 16 this is (400,
        // 24). It has to stay inside the link field, the area HighlightedLinkPixels scans.
        const wxSize a = m_wnd->MeasureCharA();
        return {50 * a.x, a.y + a.y / 2};
    }

    int Direction(int player) { return m_wnd->Game().Snake(player).playerInfo.direction; }

    bool TimerRunning() const { return m_wnd->TickTimer().IsRunning(); }
};

TEST_F(GameWndTest, StartsIdleWithTheStartTexts)
{
    EXPECT_FALSE(m_wnd->Game().m_bRunning);
    EXPECT_FALSE(m_wnd->IsPaused());
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(m_wnd->StatusText(), "Start ( F2 )");
    EXPECT_EQ(m_wnd->LinkText(), "");
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);
    EXPECT_EQ(m_wnd->Game().m_settings.nNumberOfUsers, 2) << "nothing stored: the clamp gives 2";

    const UiState start = Query(ID_GAME_START);
    EXPECT_TRUE(start.enabled);
    EXPECT_EQ(start.text, "&Start\tF2");
    const UiState pause = Query(ID_GAME_PAUSE);
    EXPECT_FALSE(pause.enabled);
    EXPECT_FALSE(pause.checked);
    EXPECT_TRUE(Query(ID_PLAYERS_SETTINGS).enabled);
    EXPECT_TRUE(Query(ID_GAME_SETTINGS).enabled);
    EXPECT_FALSE(Query(ID_TOPSCORE_ENTRY).enabled);
}

TEST_F(GameWndTest, F2StartsAndStops)
{
    // Set before the start, which takes the speed over as the first interval: 240 must turn up
    // both in m_nCurInterval and in the timer.
    m_wnd->Settings().nSnakeSpeed = 240;
    EXPECT_FALSE(KeyDown(WXK_F2)) << "F2 is consumed, so the menu's accelerator stays quiet";
    EXPECT_TRUE(m_wnd->Game().m_bRunning);
    EXPECT_FALSE(m_wnd->IsPaused());
    EXPECT_EQ(m_wnd->Game().m_nCurInterval, 240);
    ASSERT_TRUE(TimerRunning());
    EXPECT_EQ(m_wnd->TickTimer().GetInterval(), 240);
    EXPECT_EQ(m_wnd->StatusText(), "");
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_GAME);
    EXPECT_EQ(Query(ID_GAME_START).text, "&Stop\tF2");
    EXPECT_TRUE(Query(ID_GAME_PAUSE).enabled);
    EXPECT_FALSE(Query(ID_PLAYERS_SETTINGS).enabled);
    EXPECT_FALSE(Query(ID_GAME_SETTINGS).enabled);

    EXPECT_FALSE(KeyDown(WXK_F2));
    EXPECT_FALSE(m_wnd->Game().m_bRunning);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(m_wnd->StatusText(), "Start ( F2 )");
    EXPECT_EQ(Query(ID_GAME_START).text, "&Start\tF2");

    Command(ID_GAME_START);
    EXPECT_TRUE(m_wnd->Game().m_bRunning) << "the menu command does the same";
}

TEST_F(GameWndTest, F5PausesAndResumesOnlyDuringAGame)
{
    EXPECT_FALSE(KeyDown(WXK_F5)) << "consumed also when idle";
    EXPECT_FALSE(m_wnd->IsPaused());
    EXPECT_EQ(m_wnd->StatusText(), "Start ( F2 )");

    KeyDown(WXK_F2);
    KeyDown(WXK_F5);
    EXPECT_TRUE(m_wnd->IsPaused());
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(m_wnd->StatusText(), "Pauza - konec  ( F5 )");
    EXPECT_TRUE(Query(ID_GAME_PAUSE).checked);

    TestGame(*m_wnd).m_nCurInterval = 120;  // as a level change leaves it
    KeyDown(WXK_F5);
    EXPECT_FALSE(m_wnd->IsPaused());
    ASSERT_TRUE(TimerRunning());
    EXPECT_EQ(m_wnd->TickTimer().GetInterval(), 120) << "resumes at the level's interval";
    EXPECT_EQ(m_wnd->StatusText(), "");
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_GAME);

    // A game is running here, so the F2 inside EndGame stops it instead of starting one; the
    // fields it then writes still give a finished game with a link.
    EndGame(LinkAction::SendScore);
    // The finished game was set up by hand, so its message is too; the checks below need a text
    // that F5 could wrongly replace.
    m_wnd->ShowStatus("KONEC HRY! Hráč č.: 1");
    KeyDown(WXK_F5);
    EXPECT_FALSE(m_wnd->IsPaused());
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(m_wnd->LinkText(), Text(res::IDS_TOPSCORE_LINK)) << "F5 in Over does nothing";
    EXPECT_EQ(m_wnd->StatusText(), "KONEC HRY! Hráč č.: 1");
}

TEST_F(GameWndTest, StoppingAPausedGameKeepsThePausedFlag)
{
    KeyDown(WXK_F2);
    KeyDown(WXK_F5);
    // A paused game still counts as running, so this F2 stops it. The paused flag survives the
    // stop, which is why the menu item is checked and disabled at once.
    KeyDown(WXK_F2);
    EXPECT_FALSE(m_wnd->Game().m_bRunning);
    EXPECT_TRUE(m_wnd->IsPaused());
    const UiState pause = Query(ID_GAME_PAUSE);
    EXPECT_FALSE(pause.enabled);
    EXPECT_TRUE(pause.checked);
    KeyDown(WXK_F2);
    EXPECT_FALSE(m_wnd->IsPaused()) << "the next start clears it";
    EXPECT_FALSE(Query(ID_GAME_PAUSE).checked);
}

TEST_F(GameWndTest, LosingTheFocusPausesAndGettingItBackDoesNotResume)
{
    Focus(wxEVT_KILL_FOCUS);
    EXPECT_FALSE(m_wnd->IsPaused()) << "idle: nothing";

    KeyDown(WXK_F2);
    // Changes the game's interval but not the timer's; the timer takes up the 180 when the focus
    // event sets it again.
    TestGame(*m_wnd).m_nCurInterval = 180;
    Focus(wxEVT_SET_FOCUS);
    ASSERT_TRUE(TimerRunning());
    EXPECT_EQ(m_wnd->TickTimer().GetInterval(), 180) << "running: the timer is set again";

    Focus(wxEVT_KILL_FOCUS);
    EXPECT_TRUE(m_wnd->IsPaused());
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(m_wnd->StatusText(), "Pauza - konec  ( F5 )");
    Focus(wxEVT_SET_FOCUS);
    EXPECT_TRUE(m_wnd->IsPaused());
    EXPECT_FALSE(TimerRunning());
    // Losing the focus must set the pause, not toggle it: on a game already paused a second loss
    // changes nothing, where F5 would resume it.
    Focus(wxEVT_KILL_FOCUS);
    EXPECT_TRUE(m_wnd->IsPaused());
    KeyDown(WXK_F5);
    EXPECT_TRUE(TimerRunning()) << "F5 resumes";
}

TEST_F(GameWndTest, ArrowsSteerPlayerOneInEveryState)
{
    // Player 1 starts moving right.
    EXPECT_FALSE(KeyDown(WXK_UP)) << "arrows are consumed";
    EXPECT_EQ(Direction(1), DirUp) << "idle";
    KeyDown(WXK_F2);
    KeyDown(WXK_F5);
    KeyDown(WXK_DOWN);
    EXPECT_EQ(Direction(1), DirDown) << "paused";
    // A turn is judged against the way the head last moved, not against the last key. No tick has
    // run since the start, so the head still points right: left is refused although the chosen
    // direction is already down, from which left would be an ordinary turn.
    KeyDown(WXK_LEFT);
    EXPECT_EQ(Direction(1), DirDown) << "straight back from the head is refused";
    KeyDown(WXK_RIGHT);
    EXPECT_EQ(Direction(1), DirRight);
    KeyDown(WXK_UP, /*alt=*/true);
    EXPECT_EQ(Direction(1), DirRight) << "Alt combinations belong to the menu";
    EXPECT_TRUE(KeyDown('X')) << "other keys go on to become characters";
}

TEST(VirtualKeysTest, TheWindowsOwnKeysAndOnlyThem)
{
    // The keypad's arrows (NumLock off, or Shift with NumLock on) are the
    // arrow block's keys; GTK names them apart.
    const struct {
        int wxKey;
        // 0 stands for a key the window does not take. One keypad key can give both results: with
        // NumLock off it arrives as WXK_NUMPAD_LEFT and gives VK_LEFT, with NumLock on as
        // WXK_NUMPAD4 and gives 0, so the digit can become a character.
        int vk;
    } cases[] = {
        {WXK_LEFT, VK_LEFT},
        {WXK_UP, VK_UP},
        {WXK_RIGHT, VK_RIGHT},
        {WXK_DOWN, VK_DOWN},
        {WXK_NUMPAD_LEFT, VK_LEFT},
        {WXK_NUMPAD_UP, VK_UP},
        {WXK_NUMPAD_RIGHT, VK_RIGHT},
        {WXK_NUMPAD_DOWN, VK_DOWN},
        {WXK_F2, VK_F2},
        {WXK_F5, VK_F5},
        {WXK_SPACE, VK_SPACE},
        {WXK_ESCAPE, VK_ESCAPE},
        {'P', VK_P},
        {WXK_NUMPAD4, 0},
        {WXK_NUMPAD_HOME, 0},
        {'X', 0},
        {WXK_F3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromWx(c.wxKey), c.vk) << c.wxKey;
}

TEST_F(GameWndTest, TheKeypadArrowsSteer)
{
    EXPECT_FALSE(KeyDown(WXK_NUMPAD_UP)) << "consumed";
    EXPECT_EQ(Direction(1), DirUp);
    EXPECT_TRUE(KeyDown(WXK_NUMPAD8)) << "NumLock on: digits go on to become characters";
}

TEST_F(GameWndTest, CharactersSteerTheirSchemesOwner)
{
    m_wnd->KeyMap().Bindings()[1].m_nPlayer = 2;  // x c v d
    // Player 2 starts moving left.
    Char('d');
    // No tick runs between these characters, so each turn is judged against a head still pointing
    // left; up, left and down are all open to it, in any order.
    EXPECT_EQ(Direction(2), DirUp);
    Char('x');
    EXPECT_EQ(Direction(2), DirLeft);
    Char('c');
    EXPECT_EQ(Direction(2), DirDown);
    Char('X');
    EXPECT_EQ(Direction(2), DirDown) << "upper case is not bound";
    // '&' has the code 38, which is also the value of VK_UP, so the character event steers player
    // 1 as the Up arrow does.
    Char('&');
    EXPECT_EQ(Direction(1), DirUp) << "the arrow codes as characters";
    Char('v', /*alt=*/true);
    EXPECT_EQ(Direction(2), DirDown) << "Alt+character is a menu key";
}

TEST_F(GameWndTest, LeftButtonDragsSteerTheMouseSchemesOwner)
{
    // Index 2 is the mouse scheme; giving it to player 2 makes that player the one the drags
    // steer.
    m_wnd->KeyMap().Bindings()[2].m_nPlayer = 2;
    Mouse(wxEVT_MOTION, 100, 100, true);
    EXPECT_EQ(Direction(2), DirLeft) << "no gestures while idle";

    KeyDown(WXK_F2);
    Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
    EXPECT_EQ(m_wnd->DragOrigin(), (CPoint{100, 100}));
    // From the origin (100, 100) the pointer has gone 3 right and 30 down, so the longer, vertical
    // part decides and the snake turns down. The origin then moves to (103, 130), so the next
    // gesture is measured from there and not from where the button went down.
    Mouse(wxEVT_MOTION, 103, 130, true);
    EXPECT_EQ(Direction(2), DirDown);
    EXPECT_EQ(m_wnd->DragOrigin(), (CPoint{103, 130}));
    // From (103, 130) this is 1 right and 30 up, which would turn the snake up if Shift were not
    // held. The origin must stay too, or the ignored move would shift the start of the next
    // gesture.
    Mouse(wxEVT_MOTION, 104, 100, true, /*shift=*/true);
    EXPECT_EQ(Direction(2), DirDown) << "with Shift nobody is steered";
    EXPECT_EQ(m_wnd->DragOrigin(), (CPoint{103, 130}));
    Mouse(wxEVT_MOTION, 103, 90, false);
    EXPECT_EQ(Direction(2), DirDown) << "without the button nobody is steered";
    // The moves above have already turned the cursor back to the arrow, so the game cursor is put
    // back by hand to see the next move change it.
    m_wnd->SetCursorMode(CURSOR_GAME);
    Mouse(wxEVT_MOTION, 90, 90, false);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW) << "any move during a game";
    Mouse(wxEVT_LEFT_UP, 90, 90, false);
}

TEST_F(GameWndTest, TheLinkHighlightsAndRunsItsCommand)
{
    int entries = 0;
    int homepages = 0;
    // Handlers bound later are asked first, and these do not call Skip, so they count the command
    // and keep it from the window's own handlers, which would otherwise act on it.
    m_wnd->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++entries; }, ID_TOPSCORE_ENTRY);
    m_wnd->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++homepages; }, ID_HOMEPAGE);
    const wxPoint link = LinkPoint();

    Mouse(wxEVT_MOTION, link.x, link.y, false);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW) << "no link text: nothing";

    EndGame(LinkAction::SendScore);
    EXPECT_TRUE(Query(ID_TOPSCORE_ENTRY).enabled);
    Mouse(wxEVT_MOTION, link.x, link.y, false);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_HAND);
    Mouse(wxEVT_MOTION, 5, 5, false);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);

    Mouse(wxEVT_LEFT_DOWN, 5, 5, true);
    Mouse(wxEVT_LEFT_UP, 5, 5, false);
    EXPECT_EQ(entries, 0) << "outside the link";
    Mouse(wxEVT_LEFT_DOWN, link.x, link.y, true);
    Mouse(wxEVT_LEFT_UP, link.x, link.y, false);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(homepages, 0);

    // The field's command follows m_eLink alone: the same click at the same point now gives
    // ID_HOMEPAGE. Both counters are checked each time, so a click that ran both commands would
    // show.
    TestGame(*m_wnd).m_eLink = LinkAction::HomePage;
    EXPECT_FALSE(Query(ID_TOPSCORE_ENTRY).enabled);
    Mouse(wxEVT_LEFT_DOWN, link.x, link.y, true);
    Mouse(wxEVT_LEFT_UP, link.x, link.y, false);
    EXPECT_EQ(homepages, 1);
    EXPECT_EQ(entries, 1);

    TestGame(*m_wnd).m_eLink = LinkAction::None;
    Mouse(wxEVT_LEFT_DOWN, link.x, link.y, true);
    Mouse(wxEVT_LEFT_UP, link.x, link.y, false);
    EXPECT_EQ(entries + homepages, 2) << "no link, no command";
}

// Pixels of the link field drawn in the highlight colour.
int HighlightedLinkPixels(CGameWnd& wnd)
{
    // Converted once for the whole scan, because each conversion copies the entire bitmap.
    const wxImage image = wnd.BackBuffer().ConvertToImage();
    const wxSize a = wnd.MeasureCharA();
    const wxColour highlight = ToColour(kLinkHighlight);
    int count = 0;
    // With characters of 8 x 16 this scans rows 16 to 31, starting at pixel kStateColumn * 8. Both
    // loops also stop at the image's edge, as the picture covers the board and can end before the
    // field does, and wxImage has no pixels to give beyond its size.
    for (int y = a.y; y < 2 * a.y && y < image.GetHeight(); ++y)
        for (int x = kStateColumn * a.x;
             x < (kStateColumn + kStateWidth) * a.x && x < image.GetWidth(); ++x)
            count += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ==
                     highlight;
    return count;
}

TEST_F(GameWndTest, ThePointerEnteringOntoTheLinkHighlightsIt)
{
    EndGame(LinkAction::SendScore);
    // The back buffer is not there until a first paint has built it. The Update that follows
    // carries out any paint still waiting, so that the count of 0 is a firm starting point and a
    // late repaint cannot wipe the highlight.
    ASSERT_TRUE(PumpUntil([&] { return m_wnd->BackBuffer().IsOk(); }));
    m_wnd->Update();
    ASSERT_EQ(HighlightedLinkPixels(*m_wnd), 0);
    const wxPoint link = LinkPoint();
    Mouse(wxEVT_ENTER_WINDOW, link.x, link.y, false);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_HAND);
    // There is no Update after the event, so the highlight must already be in the back buffer when
    // the handler returns, not first at the next paint.
    EXPECT_GT(HighlightedLinkPixels(*m_wnd), 0);
}

TEST_F(GameWndTest, UncoveringRebuildsThePictureFromTheGame)
{
    EndGame(LinkAction::SendScore);
    ASSERT_TRUE(PumpUntil([&] { return m_wnd->BackBuffer().IsOk(); }));
    m_wnd->Update();
    const wxPoint link = LinkPoint();
    Mouse(wxEVT_MOTION, link.x, link.y, false);
    m_wnd->Update();
    ASSERT_GT(HighlightedLinkPixels(*m_wnd), 0);
    // The window uncovered: the system asks for the whole picture again.
    m_wnd->Refresh(false);
    // Refresh only marks the client area as stale; Update paints it at once. The pointer has not
    // moved off the link, yet the highlight goes: it lives in the picture and not in the game, and
    // comes back with the next mouse move.
    m_wnd->Update();
    EXPECT_EQ(HighlightedLinkPixels(*m_wnd), 0) << "a full repaint draws the link plain";

    // The game's own changes are copied from the picture as drawn.
    Mouse(wxEVT_MOTION, link.x, link.y, false);
    m_wnd->Update();
    EXPECT_GT(HighlightedLinkPixels(*m_wnd), 0);
}

TEST_F(GameWndTest, TheGamesCommandsEmptyTheLinkAndNoOthers)
{
    // The table and the options are looked at between games: the score can
    // still be sent afterwards.
    const struct {
        int id;
        bool empties;
    } cases[] = {{ID_GAME_START, true},    {ID_GAME_PAUSE, true},   {ID_PLAYERS_SETTINGS, true},
                 {ID_GAME_SETTINGS, true}, {ID_BEST_SCORES, false}, {ID_GAME_OPTIONS, false}};
    for (const auto& c : cases) {
        // Brings every round back to a finished game, whatever the last command left: after
        // ID_GAME_START or ID_GAME_PAUSE a game is running and is stopped, otherwise one is
        // started and then marked as over.
        EndGame(LinkAction::SendScore);
        if (c.id == ID_GAME_PAUSE)
            TestGame(*m_wnd).m_bRunning = true;  // reachable only during a game
        Command(c.id);
        EXPECT_EQ(m_wnd->LinkText(), c.empties ? "" : Text(res::IDS_TOPSCORE_LINK))
            << "command " << c.id;
        EXPECT_EQ(Query(ID_TOPSCORE_ENTRY).enabled, !c.empties) << "command " << c.id;
    }
}

// Stands in for the user when a message box opens: it notes what the box would show and answers
// OK, so the test does not block in a modal loop.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(wxMessageDialog** seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_seen = dialog;
        // Copied out while the dialog exists. OnInvoked is const and cannot write to ordinary
        // members, so the copies are static and are read through the class afterwards; the pointer
        // passed back is only compared with null.
        m_message = dialog->GetMessage();
        m_caption = dialog->GetTitle();
        m_style = dialog->GetMessageDialogStyle();
        return wxID_OK;
    }

public:
    wxMessageDialog** m_seen;
    static inline wxString m_message;
    static inline wxString m_caption;
    static inline long m_style = 0;
};

TEST_F(GameWndTest, HowToPlayShowsTheInstructionsWithPlainLineBreaks)
{
    wxMessageDialog* seen = nullptr;
    wxTEST_DIALOG(Command(ID_HOW_TO_PLAY), ExpectMessage(&seen));
    ASSERT_NE(seen, nullptr);
    wxString expected = wxString::FromUTF8(Text(res::IDS_HOW_TO_PLAY));
    // The stored text may break its lines with "\n\r"; the box must show a single "\n" there,
    // since a leftover '\r' would fail the search below.
    expected.Replace("\n\r", "\n");
    EXPECT_EQ(ExpectMessage::m_message, expected);
    EXPECT_TRUE(ExpectMessage::m_message.StartsWith(
        wxString::FromUTF8("Vašim úkolem je sebrat co nejvíce červeno-bílých teček.\nNesmíte")));
    EXPECT_EQ(ExpectMessage::m_message.Find('\r'), wxNOT_FOUND);
    EXPECT_EQ(ExpectMessage::m_caption, wxTheApp->GetAppName());
    EXPECT_TRUE(ExpectMessage::m_style & wxICON_INFORMATION);
    EXPECT_TRUE(ExpectMessage::m_style & wxOK);
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    // Converts the whole bitmap for one pixel, which is fine for a single look but too slow inside
    // a loop.
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST_F(GameWndTest, TheTimerDrivesTheGameAndTheBufferFollows)
{
    m_wnd->Settings().nSnakeSpeed = 60;
    KeyDown(WXK_F2);
    // Real focus changes of the virtual display settle before the game runs.
    m_wnd->SetFocus();
    // The condition is never true, so this simply runs the event loop for the full 300 ms. A focus
    // loss arriving in that time pauses the game, hence the F5 below.
    PumpUntil([] { return false; }, 300);
    if (m_wnd->IsPaused())
        KeyDown(WXK_F5);
    m_wnd->Update();
    ASSERT_TRUE(m_wnd->BackBuffer().IsOk());
    // The picture covers the board with its outlines, and no more of the
    // client area than that.
    const wxSize picture = m_wnd->BackBuffer().GetSize();
    const BoardBounds bounds = m_wnd->Game().Board().Bounds();
    // For example, with characters 16 high the board starts at 2 * 16 + 5 = 37; with a bottom of
    // 19 and cells of 20 the picture is 37 + 21 * 20 = 457 high.
    EXPECT_EQ(picture.y, m_wnd->BoardTop() + (bounds.bottom + 2) * m_wnd->CellSize());
    EXPECT_GE(picture.x, (bounds.right + 1) * m_wnd->CellSize() + 1);
    EXPECT_LE(picture.x, m_wnd->GetClientSize().x);

    // Read only now, because ticks during the wait above may already have moved the head. At 60 ms
    // a tick, two more cells take about 120 ms; the wait also ends if the game does, so that a
    // crash is reported at once and not as a timeout.
    int x0, y0;
    CBoardCell cell;
    ASSERT_TRUE(m_wnd->Game().Snake(1).GetHead(x0, y0, cell));
    PumpUntil([&] {
        int x, y;
        m_wnd->Game().Snake(1).GetHead(x, y, cell);
        return x >= x0 + 2 || !m_wnd->Game().m_bRunning;
    });
    int x, y;
    m_wnd->Game().Snake(1).GetHead(x, y, cell);
    ASSERT_GE(x, x0 + 2) << "ticks moved player 1's head; running " << m_wnd->Game().m_bRunning
                         << " paused " << m_wnd->IsPaused() << " timer " << TimerRunning();
    // The new head is in the picture, in player 1's colour, at the cell's
    // upper left pixel.
    const int s = m_wnd->CellSize();
    EXPECT_EQ(PixelAt(m_wnd->BackBuffer(), x * s, m_wnd->BoardTop() + y * s),
              wxColour(100, 200, 255));
}

TEST_F(GameWndTest, TheLayoutFollowsTheClientArea)
{
    m_wnd->SetSize(640 + 4, 460 + 4);  // the sunken edge takes 2 pixels a side at most
    const int cellSize = m_wnd->UpdateLayout();
    const wxSize a = m_wnd->MeasureCharA();
    // Worked out from the client size the window really got, not from 644 x 464, because the width
    // of the edge can differ; the window must arrive at the same cell size by its own call.
    const StripLayout expected = CStatusStrip::ComputeLayout(m_wnd->GetClientSize(), a.x, a.y,
                                                             m_wnd->Game().Board().Bounds());
    EXPECT_EQ(cellSize, expected.nCellSize);
    EXPECT_EQ(m_wnd->CellSize(), expected.nCellSize);
    EXPECT_EQ(m_wnd->BoardTop(), 2 * a.y + 5);
    EXPECT_GT(m_wnd->CellSize(), 0);

    m_wnd->SetSize(0, 0);
    EXPECT_EQ(m_wnd->UpdateLayout(), 0) << "an empty client area";
    KeyDown(WXK_F2);  // draws nothing and fails nowhere
    m_wnd->Update();
}

class RecordingStore : public IGameStore {
public:
    void LoadSettings(GameSettings& settings) override
    {
        // 7 is more than the four players a game can have, so the window has to clamp it. The
        // fields not written here keep what the window gave them, which lets the lifecycle test
        // check those values as well.
        settings.nNumberOfUsers = 7;
        settings.nSnakeSpeed = 120;
        ++loads;
    }
    void SaveSettings(const GameSettings& settings) override
    {
        saved = settings;
        ++saves;
    }
    void LoadProfile(int player, CPlayerProfile& info) override
    {
        info.name = "Eva";
        // Adds up player numbers instead of counting calls: a sum of 1 means player 1 loaded once,
        // while loading all four would give 10.
        profiles += player;
    }
    void SaveProfile(int, const CPlayerProfile&) override {}
    void LoadOnlineSettings(OnlineSettings& online) override
    {
        // Only this address is set, so the home page's must come through loading with its default.
        online.strTopScoreAddress = "http://club.example:8735/";
    }

    int loads = 0;
    int saves = 0;
    int profiles = 0;
    GameSettings saved;
};

// From the first full picture on, every computer in the game is named
// "Počítač", whatever its profile held; persons and players not in the game
// keep their names.
TEST_F(GameWndTest, ComputersInTheGameAreNamedWhenThePictureIsBuilt)
{
    for (int player = 1; player <= 4; ++player)
        m_wnd->PlayerInfo(player).name = "Hráč " + std::to_string(player);
    // With three players the four snakes cover the cases: 1 and 3 are persons, 2 is a computer in
    // the game, and 4 is outside it. NewGame has to follow for the changed settings and profiles
    // to reach the snakes.
    m_wnd->Settings().nNumberOfUsers = 3;
    m_wnd->PlayerInfo(3).playerType = PersonPlayer;
    m_wnd->NewGame();
    EXPECT_EQ(m_wnd->Game().Snake(2).playerInfo.name, "Hráč 2") << "not before the picture";

    m_wnd->Refresh();
    m_wnd->Update();
    // Waits for the paint that does the renaming; if it never comes, the wait runs out and the
    // check of player 2's name fails.
    PumpUntil([this] { return m_wnd->Game().Snake(2).playerInfo.name != "Hráč 2"; });

    EXPECT_EQ(m_wnd->Game().Snake(1).playerInfo.name, "Hráč 1");
    EXPECT_EQ(m_wnd->Game().Snake(2).playerInfo.name, res::LoadString(res::IDS_COMPUTER));
    EXPECT_EQ(m_wnd->Game().Snake(3).playerInfo.name, "Hráč 3");
    EXPECT_EQ(m_wnd->Game().Snake(4).playerInfo.name, "Hráč 4") << "not in the game";
}

// A gamepad steers the player holding its scheme; unplugged during a game it
// is told on the strip and its snake goes on straight; Start pauses.
TEST_F(GameWndTest, AGamepadSteersItsPlayerAndItsUnpluggingIsTold)
{
    m_wnd->PadPlugged(2);
    // Slots count from 1 but Pads() from 0, so index 1 is the scheme of slot 2, the pad plugged in
    // above.
    m_wnd->KeyMap().Pads()[1].m_nPlayer = 2;
    KeyDown(WXK_F2);
    m_wnd->PadDirection(2, DirUp);
    EXPECT_EQ(Direction(2), DirUp);
    m_wnd->PadDirection(1, DirDown);
    EXPECT_EQ(Direction(2), DirUp) << "slot 1 belongs to nobody";

    m_wnd->PadUnplugged(2);
    EXPECT_EQ(m_wnd->StatusText(), "Gamepad 2 odpojen");
    EXPECT_TRUE(m_wnd->IsRunning()) << "the game goes on";

    // Start toggles like F5, so the same call pauses first and then resumes.
    m_wnd->PadStart();
    EXPECT_TRUE(m_wnd->IsPaused());
    m_wnd->PadStart();
    EXPECT_FALSE(m_wnd->IsPaused());
}

TEST(GameWndLifecycle, LoadsAtConstructionAndSavesAtDestruction)
{
    // Declared outside the inner block because the window holds a pointer to it and saves through
    // it while being destroyed; the block's end brings on that save before the last checks.
    RecordingStore store;
    {
        CGameWnd wnd(WithStore(store));
        EXPECT_EQ(store.loads, 1);
        EXPECT_EQ(store.profiles, 1) << "player 1's profile only";
        EXPECT_EQ(wnd.Game().Snake(1).playerInfo.name, "Eva");
        EXPECT_EQ(wnd.Game().m_settings.nNumberOfUsers, 4) << "clamped after loading";
        EXPECT_EQ(wnd.Game().m_settings.nSnakeSpeed, 120);
        EXPECT_EQ(wnd.Game().m_settings.nPlaygroundSize, 1);
        EXPECT_EQ(wnd.Game().m_settings.nSnakeSound, 1);
        EXPECT_EQ(wnd.Online().strTopScoreAddress, "http://club.example:8735/");
        EXPECT_EQ(wnd.Online().strHomePageAddress, OnlineSettings().strHomePageAddress);
        // The window was constructed but not created or laid out, so this cell size and the board
        // top below are its starting values.
        EXPECT_EQ(wnd.CellSize(), 20);
        EXPECT_EQ(wnd.BoardTop(), 10);
        EXPECT_EQ(wnd.Game().Snake(1).playerInfo.playerType, PersonPlayer);
        for (int player = 2; player <= 4; ++player)
            EXPECT_EQ(wnd.Game().Snake(player).playerInfo.playerType, ComputerPlayer);
        EXPECT_EQ(wnd.Game().Snake(2).strategy, RowsFirst);
        EXPECT_EQ(wnd.Game().Snake(3).strategy, ColumnsFirst);
        // Changed after loading, and not written until the window goes: saves is still 0 here,
        // then 1 with the size 2. The number of users is saved as the clamped 4, not the 7 that
        // was loaded.
        wnd.Settings().nPlaygroundSize = 2;
        EXPECT_EQ(store.saves, 0);
    }
    EXPECT_EQ(store.saves, 1);
    EXPECT_EQ(store.saved.nPlaygroundSize, 2);
    EXPECT_EQ(store.saved.nNumberOfUsers, 4);
}

}  // namespace
