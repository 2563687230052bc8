// The frame's network play: "Hra → Síťová hra…", and the lobbies that
// --host and --join open at start.
#include "MainFrame.h"

#include "GameWnd.h"
#include "NetPlay.h"
#include "NetAddress.h"
#include "NetGameDlg.h"
#include "NetLobbyDlg.h"
#include "Translate.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

wxString T(const char* czech) { return wxString::FromUTF8(res::Translate(czech)); }

}  // namespace

std::string CMainFrame::NetMachineName()
{
    const std::string& name = m_pView->PlayerInfo(1).name;
    return name.empty() ? wxGetHostName().utf8_string() : name;
}

void CMainFrame::OnNetGame(wxCommandEvent&)
{
    NetChoice choice = m_netChoice;
    const std::string broadcast = m_strBroadcastAddress;
    CNetGameDlg dlg(this, &choice,
                    [broadcast] { return FindLanGames(broadcast, kDefaultNetPort, 700); });
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_netChoice = choice;
    OpenNetGame(choice);
}

void CMainFrame::OnUpdateNetGame(wxUpdateUIEvent& event)
{
    event.Enable(!m_pView->IsRunning() && NetGameOf(m_pView->Play()) == nullptr);
}

bool CMainFrame::OpenNetGame(const NetChoice& choice)
{
    NetAddress address;
    if (!ParseNetAddress(choice.strAddress, kDefaultNetPort, address) ||
        (!choice.bHost && address.strHost.empty())) {
        wxMessageBox(T(N_("Adresa síťové hry není platná.")), wxTheApp->GetAppName(),
                     wxOK | wxICON_WARNING, this);
        return false;
    }
    std::string error;
    std::unique_ptr<CNetGame> net;
    if (choice.bHost) {
        NetHostOptions options;
        options.strListenAddress = address.strHost;
        options.nPort = address.nPort;
        options.strPassword = choice.strPassword;
        options.strName = NetMachineName();
        options.nLocalPersons = m_pView->NetPersonsHere();
        options.settings = m_pView->Game().m_settings;
        options.services = m_pView->PlayServices();
        net = CNetGame::Host(options, static_cast<IGameView&>(*m_pView), error);
    } else {
        NetJoinOptions options;
        options.strHost = address.strHost;
        options.nPort = address.nPort;
        options.strPassword = choice.strPassword;
        options.strName = NetMachineName();
        options.bSpectate = choice.bSpectate;
        options.nLocalPersons = choice.bSpectate ? 0 : m_pView->NetPersonsHere();
        options.services = m_pView->PlayServices();
        net = CNetGame::Join(options, static_cast<IGameView&>(*m_pView), error);
    }
    if (!net) {
        std::fprintf(stderr, "glidex: network: %s\n", error.c_str());
        wxMessageBox(T(choice.bHost ? N_("Síťovou hru se nepodařilo založit. Je port volný?")
                                    : N_("K síťové hře se nepodařilo připojit.")),
                     wxTheApp->GetAppName(), wxOK | wxICON_WARNING, this);
        return false;
    }
    m_pView->BeginNetGame(std::move(net));
    CNetLobbyDlg lobby(this, *m_pView);
    lobby.ShowModal();
    m_pView->SetFocus();
    return true;
}

void CMainFrame::HostNetGame(const std::string& address)
{
    NetChoice choice;
    choice.bHost = true;
    choice.strAddress = address;
    OpenNetGame(choice);
}

void CMainFrame::JoinNetGame(const std::string& address)
{
    NetChoice choice;
    choice.bHost = false;
    choice.strAddress = address;
    OpenNetGame(choice);
}
