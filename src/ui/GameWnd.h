// The game window: fills the frame's client area and shows the game its
// session runs; the tick timer, the keys, the mouse and the menu commands
// drive the session; what its game does comes back as events (GameEvent.h),
// which this window draws, shows, sounds and times.
//
// States: Idle (no game, "Start ( F2 )"), Running, Paused (timer off) and
// Over (no game, result text and link). Idle and Over differ only in their
// texts; every handler tells them apart from a game by the game's m_bRunning.
#pragma once

#include "BackBuffer.h"
#include "CommandIds.h"
#include "FontFitWnd.h"
#include "GameDialogs.h"
#include "GameOptions.h"
#include "GameEvent.h"
#include "GameServices.h"
#include "GameSession.h"
#include "KeyMap.h"
#include "NetGame.h"
#include "OnlineHost.h"
#include "OnlineSettings.h"
#include "ReplayPlayer.h"
#include "TurnQueue.h"
#include "Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/timer.h>

class wxDC;

class CGameWnd : public CFontFitWnd, public IGameView, public IOnlineHost {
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
    // Start (Idle, Over) or stop (Running, Paused): the command and F2.
    void OnGameStart();
    // Pause or resume a running game: the command and F5 during a game.
    void OnGamePause();
    void SetPaused(bool paused);
    // Keys as KEY_DOWN delivers them, in VK codes (VirtualKeys.h): F2, F5
    // during a game and the arrow keys. True when the key was one of them.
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
    // Leaving brings the window's own game back.
    void BeginNetGame(std::unique_ptr<CNetGame> net);
    void LeaveNetGame();
    CNetGame* NetGame() { return m_pNet.get(); }
    // The snakes' cue output, as the window's own game has it: a network
    // game and a replay sound as a game here does.
    SnakeServices PlayServices() const;
    // The persons of the window's own game: those who play at this machine.
    int NetPersonsHere() const;
    bool IsReplaying() const { return m_pReplay != nullptr; }
    // The replay playing has run its last tick.
    bool IsReplayOver() const { return m_pReplay && m_pReplay->IsDone(); }
    // The game the window shows: the replay's while one plays.
    const CGamePlay& ShownGame() const;
    CGamePlay& ShownGame();
    // The texts of the strip's state and link fields as they stand.
    const std::string& StatusText() const { return m_strStatus; }
    std::string LinkText() const;

    // The game as it stands, for the painter, the dialogs and the tests.
    const CGamePlay& Game() const { return m_session.Game(); }
    const CSnake& Snake(int player) const { return *Game().m_snakes[player - 1]; }
    bool IsRunning() const { return Game().m_bRunning; }
    bool IsPaused() const { return m_session.IsPaused(); }
    // What the settings dialogs change.
    GameSettings& Settings() { return m_session.Game().m_settings; }
    CPlayerInfo& PlayerInfo(int player) { return m_session.Game().Snake(player).playerInfo; }
    CKeyMap& KeyMap() { return m_keyMap; }
    // The play options; set ones take effect at once (the turn queue at the
    // next game) and are saved.
    const GameOptions& Options() const { return m_options; }
    void SetOptions(const GameOptions& options);
    // New keys for the schemes (CKeyMap::SetLayout), saved when they changed.
    void SetKeyLayout(const KeyLayout& layout);
    // 3, 2 or 1 while the countdown before a game's first tick runs; else 0.
    int Countdown() const { return m_nCountdown; }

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
    // The level's pause is on.
    bool IsHolding() const { return m_holdTimer.IsRunning(); }

    // Drawing on the picture, and the tick timer.
    void DrawHead(int x, int y, const CBoardCell& cell);
    void EraseCell(int x, int y);
    void DrawFood(int x, int y);
    void DrawScorePanel(int player, const CBoardCell& cell, int score);
    // Shows `text` in the state field, which keeps it.
    void ShowStatus(const std::string& text);
    void SetTickTimer(int intervalMs);
    void KillTickTimer();

    // IOnlineHost: the web commands show their cursor, messages and waiting here.
    void ShowBusyCursor() override;
    void ShowArrowCursor() override;
    void ShowMessage(int id) override;
    // The request runs on a worker thread; meanwhile this thread keeps the
    // windows painting and takes no input.
    HttpReply Fetch(IHttpClient& client, const std::string& url) override;
    HttpReply Upload(IHttpClient& client, const std::string& url, const std::string& body) override;
    // The game the session last played, unless a replay is showing.
    std::string FinishedGameReplay() override;
    IHttpClient* HttpClient() override { return m_services.pHttp; }
    IUrlOpener* UrlOpener() override { return m_services.pOpener; }
    const OnlineSettings& Online() const override { return m_online; }
    // Draws the link field: `text` (a label) lit or not.
    void ShowLink(const std::string& text, bool highlighted);
    // Draws the game's link (LinkText) in the link field.
    void ShowGameLink() override;
    // A request of Fetch is under way (the window must not go meanwhile).
    bool IsFetching() const { return m_bFetching; }

    const wxTimer& TickTimer() const { return m_timer; }
    // The picture as it stands, the size of the client area.
    const wxBitmap& BackBuffer() const { return m_buffer.Bitmap(); }

private:
    friend struct CGameWndTestAccess;

    // Input: the key map's answer turns that player's snake.
    void SteerBy(int kind, int code);
    void ClearLink();
    // Shows what the window's own game did since last shown.
    void ShowOwnEvents();
    void OnHoldTimer(wxTimerEvent& event);
    // The state field's words for the game's state.
    static std::string StateText(GameState state, int player);
    void RunCommand(int id);
    // Every computer taking part bears the name "Počítač" from the first
    // full picture on, whatever its profile held.
    void NameComputerPlayers(CGamePlay& game);

    // The countdown before a game's first tick: its timer, its picture.
    void StartCountdown();
    void OnCountdownTimer(wxTimerEvent& event);
    void PaintCountdown(wxDC& dc);
    void OnOptions(wxCommandEvent& event);

    // The persons' scores of a game just over go to their personal bests;
    // a best beaten is told on the strip once the game-over text has shown.
    void OfferPersonalBests();
    void OnRecordTimer(wxTimerEvent& event);
    void OnBestScores(wxCommandEvent& event);

    // Network play: steering a local person (true when the network takes
    // the turn), its keys, the ticks as their inputs come in, its events.
    bool SteerNet(int player, int direction);
    bool HandleNetKey(int nVirtKey);
    void NetTick();
    void RunDueNetTicks();
    void OnNetTimer(wxTimerEvent& event);
    void HandleNetEvents();
    void NetGameStarted();
    // The name the strip shows for a network game's slot 1..4.
    std::string NetPlayerName(int slot) const;
    void EndNetGame();
    void KeepNetGame();
    // The link field's text in a network game: each remote player's link.
    std::string NetLabel() const;
    void ShowNetLinks();
    void NetMessage(const std::string& text);

    // Runs `request` on a worker thread while this one keeps the windows
    // painting and takes no input.
    HttpReply RunWaiting(std::function<HttpReply()> request);

    // Replays: a finished game handed to the keeper; playing one back.
    Replay FinishedGame();
    bool DownloadReplay(const std::string& address, Replay& replay, std::string& error);
    void KeepFinishedGame();
    void ReplayTick();
    void LeaveReplay();
    void PauseReplay(bool paused);
    void SetReplaySpeed(int speed);
    // The link field's text while a replay plays.
    std::string ReplayLabel() const;
    bool HandleReplayKey(int nVirtKey, int ch);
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
    CGameSession m_session;
    CGamePlay& m_game;  // the session's
    CKeyMap m_keyMap;
    GameOptions m_options;
    CTurnQueue m_turns;
    wxTimer m_countdownTimer;
    // After a game over that beat a personal best: the game-over text it
    // follows.
    wxTimer m_recordTimer;
    // A network game, its service timer, the ticks due and not yet run, the
    // window's persons in the order of the network's local slots.
    std::unique_ptr<CNetGame> m_pNet;
    wxTimer m_netTimer;
    int m_nNetDue = 0;
    bool m_bNetWasRunning = false;
    std::vector<int> m_netPersons;
    std::string m_strNetLabel;
    // The window's own game's state text while a network game or a replay
    // shows instead.
    std::string m_strOwnStatus;
    std::string m_strGameOverStatus;
    int m_nCountdown = 0;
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
    // The state field's text: the game's state in words, or what the
    // window tells there.
    std::string m_strStatus;
    CBackBuffer m_buffer;
    std::unique_ptr<CTextureSource> m_pTexture;  // made on the first textured drawing
    bool m_bInTick = false;
    bool m_bFetching = false;
    // The box of what the game asked to repaint since the last paint: the
    // box is all the paint compares with (GTK reports no more than a box).
    wxRect m_rcRefreshed;
    std::unique_ptr<CReplayPlayer> m_pReplay;  // the replay playing, or null
    int m_nReplaySpeed = 1;                    // 1, 2 or 4 ticks per recorded tick's time
    int m_nReplayInterval = 0;                 // the recorded game's tick interval
    bool m_bReplayPaused = false;

    wxDECLARE_EVENT_TABLE();
};
