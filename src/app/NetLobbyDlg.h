// The lobby of a network game: the machines with their round trips, the
// player slots and who plays each. The host starts the game for everyone
// ("Start ( F2 )"); a guest waits for it. The window serves the network
// meanwhile; the lobby closes when the game starts (OK) or the network game
// is gone (refused, the host left: Cancel). Cancel leaves the game.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class CGameWnd;
class wxButton;
class wxListCtrl;
class wxStaticText;

enum NetLobbyDlgId : int {
    IDC_LOBBY_MACHINES = 1401,
    IDC_LOBBY_SLOTS = 1402,
    IDC_LOBBY_START = 1403,
    IDC_LOBBY_STATE = 1404,
};

class CNetLobbyDlg : public wxDialog {
public:
    CNetLobbyDlg(wxWindow* parent, CGameWnd& view);

    // Shows the lobby as it stands, or closes when the game started or is
    // gone; the timer calls it.
    void ShowLobby();

private:
    void OnTimer(wxTimerEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CGameWnd& m_view;
    wxListCtrl* m_pMachines;
    wxListCtrl* m_pSlots;
    wxStaticText* m_pState;
    wxButton* m_pStart;
    wxTimer m_timer;
};
