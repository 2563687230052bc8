#include "NetLobbyDlg.h"

#include "GameWnd.h"
#include "NetPlay.h"
#include "StringTable.h"
#include "Translate.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>

namespace {

wxString T(const char* czech) { return wxString::FromUTF8(res::Translate(czech)); }

// Fills `list` with `rows` unless it shows them already (a refresh that
// changes nothing keeps the selection and does not flicker); true when it
// filled.
bool Fill(wxListCtrl* list, const std::vector<std::vector<wxString>>& rows)
{
    bool same = list->GetItemCount() == static_cast<int>(rows.size());
    for (std::size_t row = 0; same && row < rows.size(); ++row)
        for (std::size_t column = 0; same && column < rows[row].size(); ++column)
            same = list->GetItemText(static_cast<long>(row), static_cast<int>(column)) ==
                   rows[row][column];
    if (same)
        return false;
    list->DeleteAllItems();
    for (const std::vector<wxString>& cells : rows) {
        const long item = list->InsertItem(list->GetItemCount(), cells[0]);
        for (std::size_t column = 1; column < cells.size(); ++column)
            list->SetItem(item, static_cast<int>(column), cells[column]);
    }
    return true;
}

// Room either side of a column's text.
int ColumnPadding(const wxListCtrl& list) { return list.FromDIP(20); }

// A column at least `dip` wide and as wide as its header and `texts`.
void FitColumn(wxListCtrl* list, int column, int dip, std::initializer_list<wxString> texts)
{
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, header);
    int width = std::max(list->FromDIP(dip), list->GetTextExtent(header.GetText()).x);
    for (const wxString& text : texts)
        width = std::max(width, list->GetTextExtent(text).x);
    list->SetColumnWidth(column, width + ColumnPadding(*list));
}

// Each column made wide enough for what it shows now; none narrows. The list
// asks for room for them all side by side.
void FitColumnsToRows(wxListCtrl* list)
{
    int total = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        int width = list->GetColumnWidth(column);
        for (long row = 0; row < list->GetItemCount(); ++row)
            width = std::max(width, list->GetTextExtent(list->GetItemText(row, column)).x +
                                        ColumnPadding(*list));
        list->SetColumnWidth(column, width);
        total += width;
    }
    // And the frame of the list with a vertical scroll bar.
    list->SetMinSize(wxSize(total + list->FromDIP(24), list->GetMinSize().y));
}

// The role a machine has in the lobby; `self` adds "(tento)".
wxString RoleText(const char* role, bool self)
{
    return self ? T(role) + " " + T(N_("(tento)")) : T(role);
}

}  // namespace

CNetLobbyDlg::CNetLobbyDlg(wxWindow* parent, CGameWnd& view)
    : wxDialog(parent, wxID_ANY, T(N_("Síťová hra – čekárna"))), m_view(view), m_timer(this)
{
    const int gap = FromDIP(8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, T(N_("Počítače ve hře"))), 0, wxLEFT | wxTOP, gap);
    m_pMachines = new wxListCtrl(this, IDC_LOBBY_MACHINES, wxDefaultPosition,
                                 FromDIP(wxSize(420, 110)), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pMachines->AppendColumn(T(N_("Počítač")), wxLIST_FORMAT_LEFT, FromDIP(200));
    m_pMachines->AppendColumn(T(N_("Odezva")), wxLIST_FORMAT_LEFT, FromDIP(90));
    m_pMachines->AppendColumn(T(N_("Role")), wxLIST_FORMAT_LEFT, FromDIP(120));
    FitColumn(m_pMachines, 0, 180, {});
    FitColumn(m_pMachines, 1, 70, {"9999 ms"});
    // Every role there is, so that the column keeps its width as machines come.
    FitColumn(m_pMachines, 2, 100,
              {RoleText(N_("zakládá hru"), true), RoleText(N_("dívá se"), true),
               RoleText(N_("hraje"), true), T(N_("odpojen"))});
    FitColumnsToRows(m_pMachines);
    top->Add(m_pMachines, 0, wxEXPAND | wxALL, gap);
    top->Add(new wxStaticText(this, wxID_ANY, T(N_("Hráči"))), 0, wxLEFT, gap);
    m_pSlots = new wxListCtrl(this, IDC_LOBBY_SLOTS, wxDefaultPosition, FromDIP(wxSize(420, 110)),
                              wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pSlots->AppendColumn(T(N_("Hráč")), wxLIST_FORMAT_LEFT, FromDIP(80));
    m_pSlots->AppendColumn(T(N_("Hraje")), wxLIST_FORMAT_LEFT, FromDIP(330));
    FitColumn(m_pSlots, 0, 60, {});
    // The players' column takes the width the machines' list has beside it.
    FitColumn(m_pSlots, 1, 0, {});
    m_pSlots->SetColumnWidth(
        1, std::max(m_pSlots->GetColumnWidth(1),
                    m_pMachines->GetMinSize().x - FromDIP(24) - m_pSlots->GetColumnWidth(0)));
    FitColumnsToRows(m_pSlots);
    top->Add(m_pSlots, 0, wxEXPAND | wxALL, gap);
    m_pState = new wxStaticText(this, IDC_LOBBY_STATE, wxString());
    top->Add(m_pState, 0, wxLEFT | wxRIGHT, gap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pStart = new wxButton(this, IDC_LOBBY_START, T(N_("Start ( F2 )")));
    buttons->Add(m_pStart, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, T(N_("Odejít"))));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, gap);
    SetSizerAndFit(top);
    CentreOnParent();

    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F2, IDC_LOBBY_START}};
    SetAcceleratorTable(wxAcceleratorTable(1, keys));
    Bind(wxEVT_TIMER, &CNetLobbyDlg::OnTimer, this);
    Bind(wxEVT_BUTTON, &CNetLobbyDlg::OnStart, this, IDC_LOBBY_START);
    Bind(wxEVT_MENU, &CNetLobbyDlg::OnStart, this, IDC_LOBBY_START);
    Bind(wxEVT_BUTTON, &CNetLobbyDlg::OnCancel, this, wxID_CANCEL);
    m_timer.Start(100);
    ShowLobby();
}

void CNetLobbyDlg::ShowLobby()
{
    CNetGame* net = NetGameOf(m_view.Play());
    if (net == nullptr || net->IsRunning()) {
        m_timer.Stop();
        if (IsModal())
            EndModal(net != nullptr ? wxID_OK : wxID_CANCEL);
        return;
    }
    const NetLobby& lobby = net->Lobby();
    std::vector<std::vector<wxString>> machines;
    for (const NetMachine& machine : lobby.machines) {
        const wxString role = !machine.bConnected ? T(N_("odpojen"))
                                                  : RoleText(machine.nId == 0 ? N_("zakládá hru")
                                                             : machine.bSpectator ? N_("dívá se")
                                                                                  : N_("hraje"),
                                                             machine.nId == net->LocalMachine());
        machines.push_back({wxString::FromUTF8(machine.strName),
                            machine.nRoundTripMs < 0
                                ? wxString("–")
                                : wxString::Format("%d ms", machine.nRoundTripMs),
                            role});
    }
    const bool grown = Fill(m_pMachines, machines);

    std::vector<std::vector<wxString>> slots;
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
        const NetSlot& entry = lobby.slots[static_cast<std::size_t>(slot - 1)];
        wxString who;
        if (entry.nKind == NET_SLOT_COMPUTER) {
            who = wxString::FromUTF8(res::LoadString(res::IDS_COMPUTER));
        } else if (entry.nKind == NET_SLOT_PERSON) {
            for (const NetMachine& machine : lobby.machines)
                if (machine.nId == entry.nMachine)
                    who = wxString::FromUTF8(machine.strName);
            if (entry.nLocalPerson > 1)
                who += wxString::Format(" (%d)", entry.nLocalPerson);
        } else {
            continue;
        }
        slots.push_back({wxString::Format("%d", slot), who});
    }
    if (Fill(m_pSlots, slots) || grown) {
        // A name longer than its column widens it, and the lobby with it.
        FitColumnsToRows(m_pMachines);
        FitColumnsToRows(m_pSlots);
        if (GetSizer() != nullptr && GetSizer()->GetMinSize().x > GetClientSize().x)
            Fit();
    }

    m_pStart->Show(net->IsHost());
    m_pState->SetLabel(net->IsHost() ? T(N_("Až budou všichni připojeni, stiskněte F2."))
                                     : T(N_("Čeká se, až hostitel hru spustí.")));
    Layout();
}

void CNetLobbyDlg::OnTimer(wxTimerEvent&) { ShowLobby(); }

void CNetLobbyDlg::OnStart(wxCommandEvent&)
{
    if (CNetGame* net = NetGameOf(m_view.Play()); net != nullptr && net->IsHost())
        net->Start();
    ShowLobby();
}

void CNetLobbyDlg::OnCancel(wxCommandEvent&)
{
    m_timer.Stop();
    m_view.EndPlay();
    EndModal(wxID_CANCEL);
}
