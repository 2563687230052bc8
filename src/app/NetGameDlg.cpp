#include "NetGameDlg.h"

#include "NetAddress.h"
#include "Translate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

wxString T(const char* czech) { return wxString::FromUTF8(res::Translate(czech)); }

}  // namespace

CNetGameDlg::CNetGameDlg(wxWindow* parent, NetChoice* pChoice, LanSearch search)
    : wxDialog(parent, wxID_ANY, T(N_("Síťová hra"))),
      m_pChoice(pChoice),
      m_search(std::move(search))
{
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);

    m_pHost = new wxRadioButton(this, IDC_NET_HOST, T(N_("Založit hru, port:")), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    m_pHostAddress = new wxTextCtrl(
        this, IDC_NET_HOST_ADDRESS,
        wxString::FromUTF8(pChoice->bHost ? pChoice->strAddress : std::to_string(kDefaultNetPort)));
    m_pJoin = new wxRadioButton(this, IDC_NET_JOIN, T(N_("Připojit se k adrese:")));
    m_pJoinAddress = new wxTextCtrl(this, IDC_NET_JOIN_ADDRESS,
                                    wxString::FromUTF8(pChoice->bHost ? "" : pChoice->strAddress),
                                    wxDefaultPosition, FromDIP(wxSize(220, -1)));
    m_pJoinAddress->SetHint(T(N_("počítač:port")));
    grid->Add(m_pHost, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pHostAddress, 1, wxEXPAND);
    grid->Add(m_pJoin, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pJoinAddress, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, T(N_("Heslo (nepovinné):"))), 0,
              wxALIGN_CENTER_VERTICAL);
    m_pPassword = new wxTextCtrl(this, IDC_NET_PASSWORD, wxString::FromUTF8(pChoice->strPassword),
                                 wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    grid->Add(m_pPassword, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));

    m_pSpectate = new wxCheckBox(this, IDC_NET_SPECTATE, T(N_("Jen se dívat")));
    m_pSpectate->SetValue(pChoice->bSpectate);
    top->Add(m_pSpectate, 0, wxLEFT | wxRIGHT, FromDIP(10));

    auto* find = new wxButton(this, IDC_NET_FIND, T(N_("Hledat hry v místní síti")));
    top->Add(find, 0, wxALL, FromDIP(10));
    m_pFound = new wxListBox(this, IDC_NET_FOUND, wxDefaultPosition, FromDIP(wxSize(-1, 90)));
    top->Add(m_pFound, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    m_pNote = new wxStaticText(this, IDC_NET_NOTE, wxString());
    top->Add(m_pNote, 0, wxALL, FromDIP(10));

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, T(N_("Pokračovat")));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, T(N_("Zrušit"))));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    CentreOnParent();

    (pChoice->bHost ? m_pHost : m_pJoin)->SetValue(true);
    ShowMode();
    Bind(wxEVT_RADIOBUTTON, &CNetGameDlg::OnMode, this);
    Bind(wxEVT_BUTTON, &CNetGameDlg::OnFind, this, IDC_NET_FIND);
    Bind(wxEVT_LISTBOX, &CNetGameDlg::OnFound, this, IDC_NET_FOUND);
    Bind(wxEVT_BUTTON, &CNetGameDlg::OnOK, this, wxID_OK);
}

void CNetGameDlg::ShowMode()
{
    const bool host = m_pHost->GetValue();
    m_pHostAddress->Enable(host);
    m_pJoinAddress->Enable(!host);
    m_pSpectate->Enable(!host);
}

void CNetGameDlg::OnMode(wxCommandEvent&) { ShowMode(); }

void CNetGameDlg::OnFind(wxCommandEvent&)
{
    m_pFound->Clear();
    m_found.clear();
    if (m_search) {
        wxBusyCursor busy;
        m_found = m_search();
    }
    for (const NetFoundGame& game : m_found) {
        wxString line = wxString::FromUTF8(game.strHostName) + "  (" +
                        wxString::FromUTF8(game.strAddress) + wxString::Format(":%d", game.nPort) +
                        ")";
        line += wxString::Format(", %s %d", T(N_("počítačů:")), game.nMachines);
        if (game.bPassword)
            line += ", " + T(N_("s heslem"));
        if (game.bRunning)
            line += ", " + T(N_("hraje se"));
        m_pFound->Append(line);
    }
    m_pNote->SetLabel(m_found.empty() ? T(N_("V místní síti se žádná hra nenašla.")) : wxString());
    Layout();
}

void CNetGameDlg::OnFound(wxCommandEvent&)
{
    const int item = m_pFound->GetSelection();
    if (item < 0 || static_cast<std::size_t>(item) >= m_found.size())
        return;
    const NetFoundGame& game = m_found[static_cast<std::size_t>(item)];
    const bool v6 = game.strAddress.find(':') != std::string::npos;
    m_pJoin->SetValue(true);
    ShowMode();
    m_pJoinAddress->SetValue(wxString::FromUTF8(
        (v6 ? "[" + game.strAddress + "]" : game.strAddress) + ":" + std::to_string(game.nPort)));
}

void CNetGameDlg::OnOK(wxCommandEvent&)
{
    const bool host = m_pHost->GetValue();
    const std::string address =
        (host ? m_pHostAddress : m_pJoinAddress)->GetValue().Strip(wxString::both).utf8_string();
    NetAddress parsed;
    if (!ParseNetAddress(address, kDefaultNetPort, parsed) || (!host && parsed.strHost.empty())) {
        m_pNote->SetLabel(host ? T(N_("Zadejte port od 1 do 65535."))
                               : T(N_("Zadejte adresu hry, například počítač:8736.")));
        Layout();
        return;
    }
    m_pChoice->bHost = host;
    m_pChoice->strAddress = address;
    m_pChoice->strPassword = m_pPassword->GetValue().utf8_string();
    m_pChoice->bSpectate = !host && m_pSpectate->GetValue();
    EndModal(wxID_OK);
}
