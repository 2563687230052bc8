// "Síťová hra": host a network game (its port, a password) or join one (its
// address, a password, or only watch), with the games the local network
// answers listed to pick from. OK gives the choice; the opener starts it.
#pragma once

#include "NetGame.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

struct NetChoice {
    bool bHost = true;
    std::string strAddress = std::to_string(kDefaultNetPort);  // "[ADDRESS:]PORT" or "HOST:PORT"
    std::string strPassword;
    bool bSpectate = false;
};

enum NetGameDlgId : int {
    IDC_NET_HOST = 1301,
    IDC_NET_JOIN = 1302,
    IDC_NET_HOST_ADDRESS = 1303,
    IDC_NET_JOIN_ADDRESS = 1304,
    IDC_NET_PASSWORD = 1305,
    IDC_NET_SPECTATE = 1306,
    IDC_NET_FIND = 1307,
    IDC_NET_FOUND = 1308,
    IDC_NET_NOTE = 1309,
};

// Looks for games on the local network; the dialog lists what it finds.
using LanSearch = std::function<std::vector<NetFoundGame>()>;

class CNetGameDlg : public wxDialog {
public:
    CNetGameDlg(wxWindow* parent, NetChoice* pChoice, LanSearch search);

private:
    void OnMode(wxCommandEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnFound(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowMode();

    NetChoice* m_pChoice;
    LanSearch m_search;
    std::vector<NetFoundGame> m_found;
    wxRadioButton* m_pHost;
    wxRadioButton* m_pJoin;
    wxTextCtrl* m_pHostAddress;
    wxTextCtrl* m_pJoinAddress;
    wxTextCtrl* m_pPassword;
    wxCheckBox* m_pSpectate;
    wxListBox* m_pFound;
    wxStaticText* m_pNote;
};
