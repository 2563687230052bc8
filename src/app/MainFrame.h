// The main frame: the menu, and the game window filling the client area.
// Every menu command and menu update goes to the game window first.
#pragma once

#include "FrameSizing.h"
#include "GameServices.h"
#include "NetGameDlg.h"
#include "OpenDialogs.h"

#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

class CGameWnd;

class CMainFrame : public wxFrame {
public:
    // Constructs the game window object (the game, its settings and
    // profiles) on `services`; the windows come with Create.
    explicit CMainFrame(const GameServices& services = {});
    ~CMainFrame() override;

    // The frame with its menu, title and icon, then the game window with a
    // first game set up so that the board can be painted.
    bool Create();

    CGameWnd& View() { return *m_pView; }
    // Called when the game settings dialog turns the sound on.
    void SetSoundSwitchedOn(std::function<void()> handler) { m_onSoundOn = std::move(handler); }
    // Keeps a proposed frame rectangle at least 533 x 400.
    static void LimitSizingRect(int side, SizingRect& rect);
    // The client size the frame opens with on a display whose work area is
    // `workArea`: within three quarters of it each way, in the proportions
    // of the standard board below its strip (36 x 25 cells' worth).
    static wxSize InitialClientSize(const wxSize& workArea);
    // After Show: full screen when the frame was when the program ended.
    void RestoreFullScreen();
    // Closes the frame as "Konec" does, without a message box that would keep
    // the program from ending (a signal asks for the end: a logout, Ctrl+C).
    void CloseQuietly();
    // The lobby of a network game hosted on "[ADDRESS:]PORT", or joined at
    // "HOST:PORT", as --host and --join open it.
    void HostNetGame(const std::string& address);
    void JoinNetGame(const std::string& address);
    // The first showing lays the frame out at its restored size.
    bool Show(bool show = true) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSizing(wxSizeEvent& event);
    void OnAppExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnUpdateFullScreen(wxUpdateUIEvent& event);
    void OnSoundSwitch(wxCommandEvent& event);
    void OnUpdateSoundSwitch(wxUpdateUIEvent& event);
    void OnHelpWindow(wxCommandEvent& event);
    void OnNetGame(wxCommandEvent& event);
    void OnUpdateNetGame(wxUpdateUIEvent& event);
    // Hosts or joins as chosen and shows the lobby; false when it could not.
    bool OpenNetGame(const NetChoice& choice);
    // This machine in a lobby: player 1's nickname, else the host name.
    std::string NetMachineName();
    // The frame where it was when the program last ended, on a screen that
    // exists now; and that placement kept for the next start.
    void RestorePlacement();
    // Once the frame is on the screen: puts it where RestorePlacement found
    // it, which a window manager does not take from a frame before that.
    void OnFirstMapped();
    // GTK's "map-event" of the frame's window; `frame` is the frame.
    static int OnMapEvent(void* widget, void* event, void* frame);
    void SavePlacement();
    void CloseWhenFree();

    void InstallDialogs();

    GameServices m_services;
    std::unique_ptr<CGameWnd> m_pView;  // a child window of the frame once created
    std::function<void()> m_onSoundOn;
    wxSize m_laidOutSize;  // the client size of the last layout
    wxRect m_normalRect;   // the frame's rectangle when last neither maximized nor full screen
    bool m_bStartFullScreen = false;
    bool m_bMoveWhenMapped = false;  // m_ptRestored still to be applied
    wxPoint m_ptRestored;            // the restored frame's top left corner
    bool m_bQuietClose = false;
    wxTimer m_closeRetry;
    COpenDialogs m_openDialogs;
    NetChoice m_netChoice;  // the last one, offered again
    std::string m_strBroadcastAddress = "255.255.255.255";

    wxDECLARE_EVENT_TABLE();
};
