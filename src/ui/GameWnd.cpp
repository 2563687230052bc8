/*
 * Passes timer ticks, keys, mouse moves and menu commands to the play shown, and turns the events
 * it sends back into drawing, status text, cues and timers. Calls that can change that play go
 * through Ask, which counts nested calls so that an ended play is replaced only after the last of
 * them has returned. Events come back through Show; a level's pause starts m_holdTimer, and until
 * it fires later events queue in m_held and ticks are dropped. While m_bInTick is set, changed
 * areas are gathered for one refresh. NewGame, SetPaused and the settings commands act on the
 * window's own game directly, whatever play is shown.
 */
#include "GameWnd.h"

#include "GameStore.h"
#include "PlayTexts.h"
#include "StringTable.h"
#include "VirtualKeys.h"
#include "WebAddress.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

const std::string& Text(int id) { return res::LoadString(id); }

// Message-box text from the string table: its "\n\r" pairs are line breaks.
wxString MessageText(const std::string& text)
{
    wxString result = wxString::FromUTF8(text);
    // Replaces each pair, so "a\n\rb" becomes "a\nb"; a leftover "\r" would otherwise reach the
    // message box.
    result.Replace("\n\r", "\n");
    return result;
}

}  // namespace

// The overloaded names OnGameStart and OnGamePause resolve here to the versions taking a
// wxCommandEvent. The countdown, record and service timers share OnPlayTimer, which tells them
// apart by id, so each needs an id of its own.
wxBEGIN_EVENT_TABLE(CGameWnd, CFontFitWnd)
    EVT_PAINT(CGameWnd::OnPaint)
    EVT_SIZE(CGameWnd::OnSize)
    EVT_KEY_UP(CGameWnd::OnKeyUp)
    EVT_KEY_DOWN(CGameWnd::OnKeyDown)
    EVT_CHAR(CGameWnd::OnChar)
    EVT_TIMER(ID_TICK_TIMER, CGameWnd::OnTimer)
    EVT_MENU(ID_GAME_START, CGameWnd::OnGameStart)
    EVT_SET_FOCUS(CGameWnd::OnSetFocus)
    EVT_KILL_FOCUS(CGameWnd::OnKillFocus)
    EVT_MOTION(CGameWnd::OnMouseMove)
    EVT_ENTER_WINDOW(CGameWnd::OnMouseMove)
    EVT_LEFT_UP(CGameWnd::OnLButtonUp)
    EVT_LEFT_DOWN(CGameWnd::OnLButtonDown)
    EVT_MOUSE_CAPTURE_LOST(CGameWnd::OnCaptureLost)
    EVT_MENU(ID_PLAYERS_SETTINGS, CGameWnd::OnPlayersSettings)
    EVT_MENU(ID_GAME_SETTINGS, CGameWnd::OnGameSettings)
    EVT_UPDATE_UI(ID_PLAYERS_SETTINGS, CGameWnd::OnUpdateSettings)
    EVT_UPDATE_UI(ID_GAME_SETTINGS, CGameWnd::OnUpdateSettings)
    EVT_UPDATE_UI(ID_GAME_START, CGameWnd::OnUpdateGameStart)
    EVT_UPDATE_UI(ID_GAME_PAUSE, CGameWnd::OnUpdateGamePause)
    EVT_MENU(ID_GAME_PAUSE, CGameWnd::OnGamePause)
    EVT_UPDATE_UI(ID_TOPSCORE_ENTRY, CGameWnd::OnUpdateTopScoreEntry)
    EVT_MENU(ID_TOPSCORE_ENTRY, CGameWnd::OnTopScoreEntry)
    EVT_MENU(ID_HOMEPAGE, CGameWnd::OnHomePage)
    EVT_MENU(ID_TOPSCORE_ALL, CGameWnd::OnTopScoreAll)
    EVT_MENU(ID_TOPSCORE_TODAY, CGameWnd::OnTopScoreToday)
    EVT_SET_CURSOR(CGameWnd::OnSetCursor)
    EVT_MENU(ID_HOW_TO_PLAY, CGameWnd::OnHowToPlay)
    EVT_MENU(ID_GAME_REPLAY, CGameWnd::OnPlayReplay)
    EVT_MENU(ID_GAME_OPTIONS, CGameWnd::OnOptions)
    EVT_MENU(ID_BEST_SCORES, CGameWnd::OnBestScores)
    EVT_UPDATE_UI(ID_GAME_OPTIONS, CGameWnd::OnUpdateSettings)
    EVT_TIMER(ID_COUNTDOWN_TIMER, CGameWnd::OnPlayTimer)
    EVT_TIMER(ID_RECORD_TIMER, CGameWnd::OnPlayTimer)
    EVT_TIMER(ID_NET_TIMER, CGameWnd::OnPlayTimer)
    EVT_TIMER(ID_HOLD_TIMER, CGameWnd::OnHoldTimer)
    EVT_UPDATE_UI(ID_GAME_REPLAY, CGameWnd::OnUpdatePlayReplay)
wxEND_EVENT_TABLE()

CGameWnd::CGameWnd(const GameServices& services)
    : m_services(services),
      m_pPlay(std::make_unique<CLocalPlay>(*this, PlayServices(), services.pBests)),
      m_local(static_cast<CLocalPlay&>(*m_pPlay)),
      m_game(m_local.Game()),
      m_countdownTimer(this, ID_COUNTDOWN_TIMER),
      m_recordTimer(this, ID_RECORD_TIMER),
      m_serviceTimer(this, ID_NET_TIMER),
      m_timer(this, ID_TICK_TIMER),
      m_holdTimer(this, ID_HOLD_TIMER)
{
    // The settings start at their defaults (GameSettings), the cursor mode
    // as the arrow (CURSOR_ARROW).
    // The game play made the four snakes: player 1 a person, 2 to 4 computers.
    LoadProfile(1);
    LoadSettings();
    // Has to follow LoadSettings, since the number of players just read from the store may be out
    // of range.
    m_game.m_settings.ClampNumberOfUsers();
    LoadOnlineSettings();
    if (IGameStore* store = m_services.pStore) {
        GameOptions options;
        store->LoadOptions(options);
        m_local.SetOptions(options);
        // Keys the store lacks, or that clash, are the first table's.
        KeyLayout layout = m_keyMap.Layout();
        store->LoadKeys(layout);
        m_keyMap.SetLayout(layout);
    }
}

// The constructor calls this in its initializer list to build the play, when m_services is the
// only member set up. It must therefore read nothing but m_services, and m_services must stay
// declared before m_pPlay.
SnakeServices CGameWnd::PlayServices() const { return {m_services.pCueOutput}; }

CGameWnd::~CGameWnd()
{
    // The timers name this window as their owner, so they are stopped before anything they would
    // call into is torn down.
    m_timer.Stop();
    m_countdownTimer.Stop();
    m_recordTimer.Stop();
    m_serviceTimer.Stop();
    m_holdTimer.Stop();
    if (HasCapture())
        ReleaseMouse();
    // The settings live in the window's own game, which still exists here because members are
    // destroyed only after this body ends.
    SaveSettings();
}

bool CGameWnd::Create(wxWindow* parent, wxWindowID id)
{
    // With this style wx does not erase the background before a paint, which avoids flicker but
    // leaves OnPaint to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS lets keys such as Tab and Enter arrive as characters instead of moving the
    // focus. The full repaint on resize is needed because the cell size follows the client area,
    // so a new size moves the whole picture.
    return wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
}

// --- persistence -----------------------------------------------------------

void CGameWnd::LoadSettings()
{
    if (IGameStore* store = m_services.pStore)
        store->LoadSettings(m_game.m_settings);
}

void CGameWnd::SaveSettings()
{
    if (IGameStore* store = m_services.pStore)
        store->SaveSettings(m_game.m_settings);
}

void CGameWnd::LoadOnlineSettings()
{
    if (IGameStore* store = m_services.pStore)
        store->LoadOnlineSettings(m_online);
    // A "#" or "?" in the table's address would turn its pages into others.
    // The note goes to standard error: at start no window should stop the game.
    for (const std::string& note : ValidateOnlineSettings(m_online))
        std::fprintf(stderr, "glidex: %s\n", note.c_str());
}

void CGameWnd::UseTableForThisRun(const std::string& address)
{
    // Compared before the table's address is overwritten; afterwards the old value would be gone.
    // If both were "A", both become the new address; a home page of "B" stays "B".
    if (m_online.strHomePageAddress == m_online.strTopScoreAddress)
        m_online.strHomePageAddress = address;
    m_online.strTopScoreAddress = address;
}

void CGameWnd::ShowStoreNotices()
{
    IGameStore* store = m_services.pStore;
    if (!store)
        return;
    for (const std::string& notice : store->TakeNotices())
        wxMessageBox(wxString::FromUTF8(notice), wxTheApp->GetAppName(), wxOK | wxICON_WARNING,
                     wxGetTopLevelParent(this));
}

void CGameWnd::LoadProfile(int player)
{
    LoadPlayerProfile(m_services.pStore, player, PlayerInfo(player));
}

void CGameWnd::SaveProfile(int player)
{
    SavePlayerProfile(m_services.pStore, player, PlayerInfo(player));
}

// --- the play ----------------------------------------------------------

template <class Call>
void CGameWnd::Ask(Call call)
{
    // A call can be entered again before it returns, for instance when a message box takes the
    // focus and OnKillFocus asks the play too. The inner call then brings the count from 2 back to
    // 1 and leaves the play alone; the outer one reaches 0 and may end it. Ending it earlier would
    // destroy an object whose method is still running.
    ++m_nAsking;
    call(*m_pPlay);
    --m_nAsking;
    if (m_nAsking == 0 && m_pPlay->HasEnded())
        EndPlay();
}

template <class Call>
void CGameWnd::AskInTick(Call call)
{
    // The cells the call changes reach the screen in one repaint.
    const bool wasInTick = std::exchange(m_bInTick, true);
    Ask(call);
    // Puts back the earlier value, not false, so that a nested call does not switch off the
    // gathering for the one around it.
    m_bInTick = wasInTick;
    RefreshChanges();
}

std::string CGameWnd::LinkText() const
{
    switch (m_pPlay->Link()) {
    case LinkAction::SendScore: return Text(res::IDS_TOPSCORE_LINK);
    case LinkAction::HomePage: return HomePageAddress(m_online);
    case LinkAction::None: break;
    }
    // With no link the text is empty.
    return {};
}

void CGameWnd::NewGame()
{
    m_local.NewGame();
    m_ptLastMouse = {0, 0};
}

void CGameWnd::OnGameStart()
{
    Ask([](IPlay& play) { play.StartStop(); });
}

// Goes straight to the window's own play without Ask, so a replay or network game on show is not
// paused by it.
void CGameWnd::SetPaused(bool paused) { m_local.SetPaused(paused); }

void CGameWnd::OnGamePause()
{
    Ask([](IPlay& play) { play.Pause(); });
}

void CGameWnd::Show(const GameEvents& events)
{
    using Kind = GameEvent::Kind;
    for (auto it = events.begin(); it != events.end(); ++it) {
        // While a level's pause holds, what follows waits behind it.
        if (IsHolding()) {
            // Appending keeps the order. For Head, LevelPause 500, Food, the head is drawn, the
            // pause starts and Food is stored here; events of a later Show call during those 500
            // ms line up behind Food.
            m_held.insert(m_held.end(), it, events.end());
            return;
        }
        const GameEvent& event = *it;
        switch (event.eKind) {
        case Kind::Head: DrawHead(event.x, event.y, event.cell); break;
        case Kind::Erase: EraseCell(event.x, event.y); break;
        case Kind::Food: DrawFood(event.x, event.y); break;
        case Kind::ScorePanel: DrawScorePanel(event.nPlayer, event.cell, event.nValue); break;
        case Kind::State: ShowStatus(StateText(event.eState, event.nPlayer)); break;
        case Kind::Link: ShowLink(LinkText(), false); break;
        case Kind::Cue:
            // Players are numbered from 1, and a cue for a number outside 1 to kMaxPlayers is
            // ignored before it can select a snake.
            if (event.nPlayer >= 1 && event.nPlayer <= kMaxPlayers)
                ShownGame().Snake(event.nPlayer).PlayCue(event.nValue, 1);
            break;
        case Kind::Timer:
            // The play may run its ticks faster than the game's, or not yet.
            if (const int ms = m_pPlay->TickTimerMs(event.nValue); ms > 0)
                StartTickTimer(ms);
            break;
        case Kind::KillTimer: StopTickTimer(); break;
        case Kind::LevelPause:
            // The screen shows everything so far while the game holds.
            RefreshChanges();
            // Paints at once instead of waiting for the next paint event, so the board is already
            // up to date when the hold begins.
            Update();
            // Starting this one-shot timer is what makes IsHolding true, so the loop's next round
            // stores the remaining events. The interval is kept to at least 1 ms, so a value of 0
            // or less still gives a short hold that ends in OnHoldTimer.
            m_holdTimer.StartOnce(std::max(1, event.nValue));
            break;
        case Kind::Message:
            wxMessageBox("out of direction!!!", wxTheApp->GetAppName(), wxOK);
            break;
        }
    }
}

// Ends the pause early and discards the waiting events without showing them; a stopped timer does
// not call OnHoldTimer.
void CGameWnd::EndHold()
{
    m_holdTimer.Stop();
    m_held.clear();
}

void CGameWnd::OnHoldTimer(wxTimerEvent&)
{
    // The queue is emptied before it is replayed because Show may meet another LevelPause among
    // these events and store the rest in m_held again. The one-shot timer has already stopped by
    // now, so IsHolding no longer sends everything back to the queue.
    GameEvents held = std::exchange(m_held, {});
    const bool wasInTick = std::exchange(m_bInTick, true);
    Show(held);
    m_bInTick = wasInTick;
    RefreshChanges();
}

// A tick that falls into a hold is dropped and not made up later. OnPlayTimer has no such check,
// so the play's other timers go on during a hold.
void CGameWnd::OnTimer(wxTimerEvent&)
{
    // No tick runs while a level's pause holds.
    if (IsHolding())
        return;
    AskInTick([](IPlay& play) { play.Tick(); });
}

void CGameWnd::OnPlayTimer(wxTimerEvent& event)
{
    // Finds which PlayTimer the event's id belongs to; the ids differ, so one firing leads to one
    // TimerFired call.
    for (const PlayTimer timer : {PlayTimer::Countdown, PlayTimer::Record, PlayTimer::Service})
        if (event.GetId() == Timer(timer).GetId())
            AskInTick([timer](IPlay& play) { play.TimerFired(timer); });
}

void CGameWnd::OnSetFocus(wxFocusEvent& event)
{
    Ask([](IPlay& play) { play.FocusGained(); });
    event.Skip();
}

void CGameWnd::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    Ask([](IPlay& play) { play.FocusLost(); });
}

// --- keyboard and mouse ----------------------------------------------------

void CGameWnd::SteerBy(int kind, int code)
{
    int player = 0;
    int direction = 0;
    // A code without a binding, or one bound to a player outside 1 to kMaxPlayers, does nothing
    // and never reaches the play.
    if (!m_keyMap.Lookup(kind, code, player, direction) || player < 1 || player > kMaxPlayers)
        return;
    Ask([player, direction](IPlay& play) { play.Steer(player, direction); });
}

bool CGameWnd::HandleKeyDown(int nVirtKey)
{
    if (nVirtKey == VK_F2) {
        OnGameStart();
        return true;
    }
    // F5 counts as taken even when the play cannot pause; otherwise it would go on to the menu's
    // accelerator.
    if (nVirtKey == VK_F5) {
        if (m_pPlay->CanPause())
            OnGamePause();
        return true;
    }
    // The four arrow codes are consecutive (left, up, right, down), so one range test covers them.
    // They are taken whether or not the key map binds them.
    if (nVirtKey >= VK_LEFT && nVirtKey <= VK_DOWN) {
        SteerBy(INPUT_VKEY, nVirtKey);
        return true;
    }
    bool taken = false;
    // The play's own keys are offered as a virtual key with character 0; OnChar offers characters
    // the other way round, with virtual key 0.
    Ask([&taken, nVirtKey](IPlay& play) { taken = play.Key(nVirtKey, 0); });
    return taken;
}

void CGameWnd::OnKeyDown(wxKeyEvent& event)
{
    // Alt combinations belong to the menu bar.
    const int vk = event.AltDown() ? 0 : VirtualKeyFromWx(event.GetKeyCode());
    // F2, F5 and the arrows are consumed here, so the menu's F2 and F5
    // accelerators never act a second time; other keys go on to become
    // characters.
    if (!vk || !HandleKeyDown(vk))
        event.Skip();
}

void CGameWnd::OnKeyUp(wxKeyEvent&) {}

void CGameWnd::OnChar(wxKeyEvent& event)
{
    // A character typed with Alt is a menu key, never a move.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    // GetUnicodeKey gives WXK_NONE for keys that have no character, and those fall back to the
    // plain key code.
    const int code = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey())
                                                       : event.GetKeyCode();
    bool taken = false;
    Ask([&taken, code](IPlay& play) { taken = play.Key(0, code); });
    // The play has first refusal, so a key it uses itself does not also turn a snake.
    if (!taken)
        SteerBy(INPUT_CHAR, code);
    event.Skip();
}

// Also for the pointer entering the window, which counts as a move.
void CGameWnd::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    if (m_pPlay->TakesTurns()) {
        // Another button, Shift or Ctrl held along with the left button suspends steering; Alt is
        // not tested.
        const bool onlyLeft = event.LeftIsDown() && !event.MiddleIsDown() && !event.RightIsDown() &&
                              !event.Aux1IsDown() && !event.Aux2IsDown() && !event.ShiftDown() &&
                              !event.ControlDown();
        if (onlyLeft) {
            // The gesture is measured from where the button went down, not from the previous move,
            // as m_ptLastMouse is not changed here. A press at (100, 100) followed by moves to
            // (110, 100) and (130, 100) compares both points with (100, 100).
            const int code = MouseGestureCode(pt.x, pt.y, m_ptLastMouse.x, m_ptLastMouse.y);
            SteerBy(INPUT_MOUSE, code);
        }
        SetCursorMode(CURSOR_ARROW);
    } else if (m_pPlay->Link() != LinkAction::None) {
        // Runs on each move while there is a link, so the field is lit and the hand shown only as
        // long as the pointer is over it.
        const bool hit = HitTestLink(pt.x, pt.y);
        ShowLink(LinkText(), hit);
        SetCursorMode(hit ? CURSOR_HAND : CURSOR_ARROW);
    }
    event.Skip();
}

void CGameWnd::OnLButtonDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    if (m_pPlay->TakesTurns()) {
        // Drags steer even when they leave the window.
        if (!HasCapture())
            CaptureMouse();
        // The new origin for OnMouseMove, replacing the one from the last drag or the (0, 0) set
        // by NewGame.
        m_ptLastMouse = {pt.x, pt.y};
    } else if (HitTestLink(pt.x, pt.y)) {
        if (m_pPlay->Link() == LinkAction::HomePage)
            RunCommand(ID_HOMEPAGE);
        if (m_pPlay->Link() == LinkAction::SendScore)
            RunCommand(ID_TOPSCORE_ENTRY);
    }
    event.Skip();
}

void CGameWnd::OnLButtonUp(wxMouseEvent& event)
{
    // A press on the link takes no capture, and wx does not allow a release without one, hence the
    // test.
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

// wx requires a window that captures the mouse to handle this event. The capture is already gone
// when it arrives, so there is nothing to release.
void CGameWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void CGameWnd::RunCommand(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    // Handled before this returns, so the event can live on the stack, and a click on the link
    // takes the same path as the menu item.
    ProcessWindowEvent(command);
}

// --- commands --------------------------------------------------------------

void CGameWnd::OnGameStart(wxCommandEvent&) { OnGameStart(); }

void CGameWnd::OnGamePause(wxCommandEvent&) { OnGamePause(); }

void CGameWnd::OnPlayersSettings(wxCommandEvent&)
{
    // Clears the link of the window's own play even when no dialog is installed.
    m_local.ClearLink();
    if (m_dialogs.choosePlayers)
        m_dialogs.choosePlayers(m_game.m_snakes, m_keyMap, m_game.m_settings.nNumberOfUsers);
    ShowStoreNotices();
}

void CGameWnd::OnGameSettings(wxCommandEvent&)
{
    m_local.ClearLink();
    GameSettings& settings = m_game.m_settings;
    // The four values are passed by reference and so change in the game's settings directly; the
    // destructor's SaveSettings writes them to the store.
    if (m_dialogs.gameSettings)
        m_dialogs.gameSettings(settings.nSnakeSpeed, settings.nPlaygroundSize, settings.nSnakeSound,
                               settings.nGraphics);
}

// The web commands and the cursor modes are in GameWndWeb.cpp.

void CGameWnd::OnHowToPlay(wxCommandEvent&)
{
    wxMessageBox(MessageText(Text(res::IDS_HOW_TO_PLAY)), wxTheApp->GetAppName(),
                 wxOK | wxICON_INFORMATION);
}

// Shared by the player, game and option settings commands, which are therefore enabled and
// disabled together.
void CGameWnd::OnUpdateSettings(wxUpdateUIEvent& event) { event.Enable(m_pPlay->AllowsSettings()); }

void CGameWnd::OnUpdateGameStart(wxUpdateUIEvent& event)
{
    // Stays enabled because the same command also stops a play; only its label changes with IsOn.
    event.Enable(true);
    event.SetText(
        wxString::FromUTF8(Text(m_pPlay->IsOn() ? res::IDS_MENU_STOP : res::IDS_MENU_START)));
}

void CGameWnd::OnUpdateGamePause(wxUpdateUIEvent& event)
{
    event.Enable(m_pPlay->CanPause());
    event.Check(m_pPlay->IsPaused());
}

void CGameWnd::OnUpdateTopScoreEntry(wxUpdateUIEvent& event)
{
    // The same condition that OnLButtonDown uses, so the menu item is available exactly when a
    // click on the link would send the score.
    event.Enable(m_pPlay->Link() == LinkAction::SendScore);
}
