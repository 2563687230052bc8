// The game window: fills the frame's client area, owns the game and drives it
// with the tick timer, the keys, the mouse and the menu commands.
//
// States: Idle (no game, "Start ( F2 )"), Running, Paused (m_bPaused, timer
// off) and Over (no game, result text and link). Idle and Over differ only in
// their texts; every handler tells them apart from a game by m_bRunning.
#pragma once

#include "CommandIds.h"
#include "FontFitWnd.h"
#include "GameDialogs.h"
#include "GameHost.h"
#include "GamePlay.h"
#include "KeyMap.h"
#include "OnlineHost.h"
#include "OnlineSettings.h"
#include "Random.h"
#include "Texture.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/timer.h>

class wxDC;
class wxMemoryDC;

class CGameWnd : public CFontFitWnd, public CGamePlay, public IGameHost, public IOnlineHost {
public:
    // Builds the game (snakes, key map, settings, player 1's profile); the
    // window itself comes with Create.
    CGameWnd();
    // Deletes the snakes, then saves the settings.
    ~CGameWnd() override;

    // Creates the window as the frame's child, with a sunken edge.
    bool Create(wxWindow* parent, wxWindowID id = AFX_IDW_PANE_FIRST);

    // Start (Idle, Over) or stop (Running, Paused): the command and F2.
    void OnGameStart();
    // Pause or resume a running game: the command and F5 during a game.
    void OnGamePause();
    void SetPaused(bool paused);
    // Keys as KEY_DOWN delivers them, in VK codes (VirtualKeys.h): F2, F5
    // during a game and the arrow keys. True when the key was one of them.
    bool HandleKeyDown(int nVirtKey);

    // Sizes the font, the status strip and the cells to the client area;
    // returns the new cell size.
    int UpdateLayout();
    // Whether the client point lies in the link field of the status strip.
    bool HitTestLink(int x, int y) const;
    // The cursor modes (CommandIds.h): hand over the link, arrow, game, busy.
    void SetCursorMode(int mode);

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

    // IGameHost: the game play draws, times and waits through these.
    void DrawHead(int x, int y, const CBoardCell& cell) override;
    void EraseCell(int x, int y) override;
    void DrawFood(int x, int y) override;
    void DrawScorePanel(int player, const CBoardCell& cell, int score) override;
    void ShowStatus(const std::string& text) override;
    void ShowLink(const std::string& text, bool highlighted) override;
    void SetTickTimer(int intervalMs) override;
    void KillTickTimer() override;
    void Wait(int ms) override;
    std::time_t Now() override;
    int Rand() override;

    // IOnlineHost: the web commands show their cursor, messages and waiting here.
    void ShowBusyCursor() override;
    void ShowArrowCursor() override;
    void ShowMessage(int id) override;
    // The request runs on a worker thread; meanwhile this thread keeps the
    // windows painting and takes no input.
    HttpReply Fetch(IHttpClient& client, const std::string& url) override;
    // A request of Fetch is under way (the window must not go meanwhile).
    bool IsFetching() const { return m_bFetching; }

    const wxTimer& TickTimer() const { return m_timer; }
    // The picture as it stands, the size of the client area. Ends the
    // buffer's DC first: the bitmap keeps a converted copy of its pixels for
    // readers such as ConvertToImage, and only selecting it into a new DC
    // tells it that the pixels changed.
    const wxBitmap& BackBuffer() const;

    CKeyMap m_keyMap;
    OnlineSettings m_online;
    int m_nCellSize = 20;
    bool m_bPaused = false;
    int m_nBoardTop = 10;
    int m_nCursorMode = CURSOR_ARROW;

private:
    // Input: the key map's answer turns that player's snake, under the lock.
    void SteerBy(int kind, int code);
    void ClearLink();
    void RunCommand(int id);

    // The back buffer: sized to the client area, rebuilt from the game on the
    // next paint when stale, changed cell by cell in between.
    wxSize PictureSize();
    bool EnsureBuffer();
    void InvalidatePicture();
    void PaintPicture(wxDC& dc);
    template <class Draw>
    void DrawOnBuffer(Draw draw);
    // The DC on the back buffer, kept from one drawing to the next; made on
    // first use after the buffer was (re)made or released.
    wxMemoryDC& BufferDC();
    void ReleaseBufferDC() const;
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

    GameDialogs m_dialogs;
    std::recursive_mutex m_lock;  // the input handlers' lock; re-entered by a message box's loop
    wxTimer m_timer;
    CRandom m_random;
    wxBitmap m_buffer;
    bool m_bPictureStale = true;
    mutable std::unique_ptr<wxMemoryDC> m_pBufferDC;  // on m_buffer, or null
    wxFont m_stripFont;                               // the font m_stripCharA was measured in,
    wxSize m_stripCharA;                              // on m_pBufferDC
    std::unique_ptr<CTextureSource> m_pTexture;       // made on the first textured drawing
    bool m_bInTick = false;
    bool m_bFetching = false;
    std::vector<wxRect> m_changes;  // the running tick's changed areas
    wxRegion m_refreshed;           // asked to repaint since the last paint

    wxDECLARE_EVENT_TABLE();
};
