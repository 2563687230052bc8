// The game window: fills the frame's client area and shows the play in
// progress (Play.h): the window's own game, a replay or a network game. The
// tick timer, the keys, the mouse and the menu commands go to the play; what
// its game does comes back as events (GameEvent.h), which this window draws,
// shows, sounds and times. The window never asks which kind of play it holds.
#pragma once

#include "BackBuffer.h"
#include "CommandIds.h"
#include "FontFitWnd.h"
#include "GameDialogs.h"
#include "GameOptions.h"
#include "GameEvent.h"
#include "GameServices.h"
#include "KeyMap.h"
#include "LocalPlay.h"
#include "NetGame.h"
#include "OnlineHost.h"
#include "OnlineSettings.h"
#include "Play.h"
#include "Texture.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/timer.h>

class wxDC;

class CGameWnd : public CFontFitWnd, public IPlayView, public IOnlineHost {
public:
    // Builds the game (snakes, key map, settings, player 1's profile) on the
    // given services; the window itself comes with Create.
    explicit CGameWnd(const GameServices& services = {});
    // Saves the settings.
    ~CGameWnd() override;

    // Creates the window as the frame's child, with a sunken edge.
    bool Create(wxWindow* parent, wxWindowID id = AFX_IDW_PANE_FIRST);

    // Sets up a game without starting it, so that the board can be painted.
    void NewGame();
    // F2 and its command: the play starts or stops; a replay or a guest leaves.
    void OnGameStart();
    // F5 and its command: the play pauses or resumes.
    void OnGamePause();
    // Pauses or resumes the window's own game.
    void SetPaused(bool paused);
    // Keys as KEY_DOWN delivers them, in VK codes (VirtualKeys.h): F2, F5,
    // the arrow keys and the play's own. True when the key was taken.
    bool HandleKeyDown(int nVirtKey);

    // The gamepads: a direction steers the player of that pad's scheme, Start
    // pauses and resumes like F5, and a pad unplugged during a game is told
    // on the strip (its snake goes straight on).
    void PadDirection(int slot, int direction);
    void PadStart();
    void PadPlugged(int slot);
    void PadUnplugged(int slot);

    // Plays the replay at `path` in the window, as the game was: F5 pauses,
    // F2 ends it, keys 1, 2 and 4 set the speed. An http or https address
    // is fetched first (a table's verified replay). Not during a game; what
    // is no replay is refused with a message box. True when it plays.
    bool PlayReplay(const std::string& path);

    // Network play (NetGame.h): the window shows `net`'s game from now on,
    // steers its persons there and serves it; the window's own game waits.
    void BeginNetGame(std::unique_ptr<CNetGame> net);
    // A replay or a network game ends (a network game is left): the window's
    // own game comes back as it was.
    void EndPlay();
    // The play the window shows; the window's own.
    IPlay& Play() { return *m_pPlay; }
    CLocalPlay& LocalPlay() { return m_local; }
    // The snakes' cue output, as the window's own game has it: a network
    // game and a replay sound as a game here does.
    SnakeServices PlayServices() const;
    // The persons of the window's own game: those who play at this machine.
    int NetPersonsHere() const;
    // The game the window shows: the play's.
    const CGamePlay& ShownGame() const { return m_pPlay->Game(); }
    CGamePlay& ShownGame() { return m_pPlay->Game(); }
    // The texts of the strip's state and link fields as they stand.
    const std::string& StatusText() const { return m_pPlay->StatusText(); }
    std::string LinkText() const;

    // The window's own game, for the painter, the dialogs and the tests.
    const CGamePlay& Game() const { return m_game; }
    const CSnake& Snake(int player) const { return *Game().m_snakes[player - 1]; }
    bool IsRunning() const { return Game().m_bRunning; }
    bool IsPaused() const { return m_local.IsPaused(); }
    // What the settings dialogs change.
    GameSettings& Settings() { return m_game.m_settings; }
    CPlayerInfo& PlayerInfo(int player) { return m_game.Snake(player).playerInfo; }
    CKeyMap& KeyMap() { return m_keyMap; }
    // The play options; set ones take effect at once (the turn queue at the
    // next game) and are saved.
    const GameOptions& Options() const { return m_local.Options(); }
    void SetOptions(const GameOptions& options);
    // New keys for the schemes (CKeyMap::SetLayout), saved when they changed.
    void SetKeyLayout(const KeyLayout& layout);
    // 3, 2 or 1 while the countdown before a game's first tick shows; else 0.
    int Countdown() const { return m_nCountdown; }
    // Where the left button went down: drags steer from there.
    CPoint DragOrigin() const { return m_ptLastMouse; }
    // What the window was given; a test brings its client and opener here.
    GameServices& Services() { return m_services; }

    // Sizes the font, the status strip and the cells to the client area;
    // returns the new cell size.
    int UpdateLayout();
    int CellSize() const { return m_nCellSize; }
    int BoardTop() const { return m_nBoardTop; }
    // Whether the client point lies in the link field of the status strip.
    bool HitTestLink(int x, int y) const;
    // The cursor modes (CommandIds.h): hand over the link, arrow, game, busy.
    void SetCursorMode(int mode);
    int CursorMode() const { return m_nCursorMode; }

    void LoadSettings();
    void SaveSettings();
    void LoadOnlineSettings();
    // Sends scores to, and opens the pages of, the table at `address` instead
    // of the settings file's, without saving it; the home page follows when
    // it was the table's own.
    void UseTableForThisRun(const std::string& address);
    void LoadProfile(int player);
    // Tells the player, in message boxes, what the settings store could not
    // do (a failed save, a damaged file set aside), each once.
    void ShowStoreNotices();
    void SaveProfile(int player);
    // The settings dialogs the commands open.
    void SetDialogs(GameDialogs dialogs) { m_dialogs = std::move(dialogs); }

    // IGameView: what the game shown did, in order. A level's pause holds
    // the events after it until the pause is over; meanwhile no tick runs.
    void Show(const GameEvents& events) override;
    // Showing the window itself stays as wx has it.
    using CFontFitWnd::Show;
    // The level's pause is on.
    bool IsHolding() const override { return m_holdTimer.IsRunning(); }
    void EndHold() override;

    // Drawing on the picture.
    void DrawHead(int x, int y, const CBoardCell& cell);
    void EraseCell(int x, int y);
    void DrawFood(int x, int y);
    void DrawScorePanel(int player, const CBoardCell& cell, int score);

    // IPlayView: what the plays ask of the window.
    void LayOut() override { UpdateLayout(); }
    void RedrawAll() override { InvalidatePicture(); }
    void PaintNow() override { Update(); }
    // Shows `text` in the state field; the play keeps it.
    void ShowStatus(const std::string& text) override;
    // Draws the link field: `text` (a label) lit or not; the play's label
    // instead while it has one.
    void ShowLink(const std::string& text, bool highlighted) override;
    void Message(const std::string& text) override;
    void KeepReplay(const Replay& replay, const std::vector<std::string>& names) override;
    std::array<int, kMaxPlayers> Schemes() const override;
    void AskPlayerSettings(int player) override;
    void GameStarts() override;
    void ShowGameCursor() override { SetCursorMode(CURSOR_GAME); }
    void TakeFocus() override { SetFocus(); }
    void StartTickTimer(int ms) override { m_timer.Start(ms); }
    void StopTickTimer() override { m_timer.Stop(); }
    bool IsTickTimerRunning() const override { return m_timer.IsRunning(); }
    void StartTimer(PlayTimer timer, int ms, bool once) override;
    void StopTimer(PlayTimer timer) override;
    bool IsTimerRunning(PlayTimer timer) const override { return Timer(timer).IsRunning(); }
    void ShowCountdown(int number) override;

    // IOnlineHost: the web commands show their cursor, messages and waiting here.
    void ShowBusyCursor() override;
    void ShowArrowCursor() override;
    void ShowMessage(int id) override;
    // The request runs on a worker thread; meanwhile this thread keeps the
    // windows painting and takes no input.
    HttpReply Fetch(IHttpClient& client, const std::string& url) override;
    HttpReply Upload(IHttpClient& client, const std::string& url, const std::string& body) override;
    // The game the play shown last played, as a score's replay.
    std::string FinishedGameReplay() override;
    IHttpClient* HttpClient() override { return m_services.pHttp; }
    IUrlOpener* UrlOpener() override { return m_services.pOpener; }
    const OnlineSettings& Online() const override { return m_online; }
    // Draws the game's link (LinkText) in the link field.
    void ShowGameLink() override;
    // A request of Fetch is under way (the window must not go meanwhile).
    bool IsFetching() const { return m_bFetching; }

    const wxTimer& TickTimer() const { return m_timer; }
    const wxTimer& Timer(PlayTimer timer) const;
    // The picture as it stands, the size of the client area.
    const wxBitmap& BackBuffer() const { return m_buffer.Bitmap(); }

private:
    wxTimer& TimerOf(PlayTimer timer);
    // Input: the key map's answer turns that player's snake.
    void SteerBy(int kind, int code);
    // Hands `call` to the play; a play that ended then gives way to the one
    // beneath it (once no call to it is under way).
    template <class Call>
    void Ask(Call call);
    // The same for the play's timers: what they change reaches the screen
    // in one repaint.
    template <class Call>
    void AskInTick(Call call);
    void OnHoldTimer(wxTimerEvent& event);
    void RunCommand(int id);

    void PaintCountdown(wxDC& dc);
    void OnOptions(wxCommandEvent& event);
    void OnPlayTimer(wxTimerEvent& event);
    void OnBestScores(wxCommandEvent& event);

    // Runs `request` on a worker thread while this one keeps the windows
    // painting and takes no input.
    HttpReply RunWaiting(std::function<HttpReply()> request);

    bool DownloadReplay(const std::string& address, Replay& replay, std::string& error);
    void OnPlayReplay(wxCommandEvent& event);
    void OnUpdatePlayReplay(wxUpdateUIEvent& event);

    // The back buffer: sized to the client area, rebuilt from the game on the
    // next paint when stale, changed cell by cell in between.
    wxSize PictureSize();
    void InvalidatePicture();
    // Rebuilds the back buffer's picture from the game.
    void PaintPicture();
    template <class Draw>
    void DrawOnBuffer(Draw draw);
    // The board texture ready to be copied; selected on first use.
    CTextureSource* Texture();
    // The screen areas a tick changed are refreshed together when it ends
    // (or before it waits); outside ticks each change is refreshed at once.
    void AddChange(const wxRect& changed);
    void RefreshChanges();
    void RefreshPart(const wxRect& changed);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnGameStart(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPlayersSettings(wxCommandEvent& event);
    void OnGameSettings(wxCommandEvent& event);
    void OnUpdateSettings(wxUpdateUIEvent& event);
    void OnUpdateGameStart(wxUpdateUIEvent& event);
    void OnUpdateGamePause(wxUpdateUIEvent& event);
    void OnGamePause(wxCommandEvent& event);
    void OnUpdateTopScoreEntry(wxUpdateUIEvent& event);
    void OnTopScoreEntry(wxCommandEvent& event);
    void OnHomePage(wxCommandEvent& event);
    void OnTopScoreAll(wxCommandEvent& event);
    void OnTopScoreToday(wxCommandEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnHowToPlay(wxCommandEvent& event);

    GameServices m_services;
    // The play shown; the window's own play waits beneath any other.
    std::unique_ptr<IPlay> m_pPlay;
    CLocalPlay& m_local;
    CGamePlay& m_game;  // the window's own play's
    CKeyMap m_keyMap;
    wxTimer m_countdownTimer;
    wxTimer m_recordTimer;
    wxTimer m_serviceTimer;
    int m_nCountdown = 0;
    int m_nAsking = 0;  // calls to the play under way
    OnlineSettings m_online;
    GameDialogs m_dialogs;
    int m_nCellSize = 20;
    int m_nBoardTop = 10;
    int m_nCursorMode = CURSOR_ARROW;
    CPoint m_ptLastMouse;  // where the left button went down: drags steer from there
    wxTimer m_timer;
    // The level's pause: the events held until it is over.
    wxTimer m_holdTimer;
    GameEvents m_held;
    CBackBuffer m_buffer;
    std::unique_ptr<CTextureSource> m_pTexture;  // made on the first textured drawing
    bool m_bInTick = false;
    bool m_bFetching = false;
    // The box of what the game asked to repaint since the last paint: the
    // box is all the paint compares with (GTK reports no more than a box).
    wxRect m_rcRefreshed;

    wxDECLARE_EVENT_TABLE();
};
