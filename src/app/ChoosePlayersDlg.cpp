#include "ChoosePlayersDlg.h"

#include "Translate.h"

#include "DataExchange.h"
#include "GameStore.h"
#include "KeyMap.h"
#include "PlayerSettingsDlg.h"
#include "Snake.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

namespace {

// Row tops of players 1 to 4, in dialog units.
constexpr int kRowTop[kMaxPlayers] = {39, 71, 102, 133};
constexpr int kTypeListHeight[kMaxPlayers] = {49, 58, 62, 49};

}  // namespace

CChoosePlayersDlg::CChoosePlayersDlg(SnakeList snakes, CKeyMap* keyMap, int* pNumberOfUsers,
                                     IGameStore* pStore, wxWindow* parent)
    : m_nType{},
      m_nCountIndex(*pNumberOfUsers - 1),
      m_snakes(snakes),
      m_pKeyMap(keyMap),
      m_pNumberOfUsers(pNumberOfUsers),
      m_pStore(pStore)
{
    if (HasAllSnakes())
        for (int player = 1; player <= kMaxPlayers; ++player)
            m_nType[player - 1] = Info(player).playerType;

    CreateFromTemplate(parent, N_("Zvolte hráče"), 193, 189);
    m_pCount = AddCombo(IDC_PLAYER_COUNT, {"1", "2", "3", "4"}, 93, 7, 54, 91);
    for (int player = 1; player <= kMaxPlayers; ++player) {
        const int row = player - 1;
        m_pType[row] = AddCombo(IDC_TYPE_1 + row, {N_("Uživatel"), N_("Počítač")}, 60, kRowTop[row],
                                72, kTypeListHeight[row]);
        AddButton(IDC_SETTINGS_1 + row, N_("Nastavení"), 136, kRowTop[row], 50, 14);
    }
    AddDefaultButton(wxID_OK, N_("OK"), 37, 168, 50, 14);
    AddButton(wxID_CANCEL, N_("Zrušit"), 109, 168, 50, 14);
    AddLabel(wxID_STATIC, N_("Zvolte zde počet hráčů:"), 7, 7, 76, 8);
    static const char* const kTypeLabels[kMaxPlayers] = {
        N_("Typ hráče č.1:"), N_("Typ hráče č.2:"), N_("Typ hráče č.3:"), N_("Typ hráče č.4:")};
    for (int row = 0; row < kMaxPlayers; ++row)
        AddLabel(IDC_TYPE_LABEL_1 + row, kTypeLabels[row], 9, kRowTop[row] + 2, 47, 8);

    Bind(wxEVT_INIT_DIALOG, &CChoosePlayersDlg::OnInitDialog, this);
    Bind(wxEVT_CHOICE, &CChoosePlayersDlg::OnCountChange, this, IDC_PLAYER_COUNT);
    Bind(wxEVT_CHOICE, &CChoosePlayersDlg::OnTypeChange, this, IDC_TYPE_1, IDC_TYPE_1 + 3);
    Bind(wxEVT_BUTTON, &CChoosePlayersDlg::OnSettings, this, IDC_SETTINGS_1, IDC_SETTINGS_1 + 3);
    Bind(wxEVT_BUTTON, &CChoosePlayersDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CChoosePlayersDlg::OnCancel, this, wxID_CANCEL);
}

bool CChoosePlayersDlg::HasAllSnakes() const
{
    if (m_snakes.size() < kMaxPlayers)
        return false;
    for (const auto& snake : m_snakes)
        if (!snake)
            return false;
    return true;
}

CPlayerInfo& CChoosePlayersDlg::Info(int player) const { return m_snakes[player - 1]->playerInfo; }

bool CChoosePlayersDlg::UpdateData(bool save)
{
    for (int row = 0; row < kMaxPlayers; ++row)
        ExchangeIndex(save, m_pType[row], m_nType[row]);
    ExchangeIndex(save, m_pCount, m_nCountIndex);
    return true;
}

bool CChoosePlayersDlg::TransferDataToWindow() { return UpdateData(false); }

bool CChoosePlayersDlg::TransferDataFromWindow() { return UpdateData(true); }

void CChoosePlayersDlg::ShowRow(int player, bool show)
{
    const int row = player - 1;
    FindWindow(IDC_TYPE_1 + row)->Show(show);
    FindWindow(IDC_TYPE_LABEL_1 + row)->Show(show);
    if (!show)
        FindWindow(IDC_SETTINGS_1 + row)->Hide();
}

void CChoosePlayersDlg::OnInitDialog(wxInitDialogEvent&)
{
    TransferDataToWindow();
    // Player 1 is always a person.
    m_pType[0]->Disable();
    for (int row = 1; row < kMaxPlayers; ++row)
        FindWindow(IDC_SETTINGS_1 + row)->Hide();
    wxCommandEvent none;
    OnCountChange(none);
}

void CChoosePlayersDlg::OnCountChange(wxCommandEvent&)
{
    UpdateData(true);
    for (int player = 2; player <= kMaxPlayers; ++player)
        ShowRow(player, false);
    // The rows shown, highest player first; each reloads a person's profile.
    if (m_nCountIndex >= 1 && m_nCountIndex <= 3) {
        for (int player = m_nCountIndex + 1; player >= 2; --player) {
            OnPlayerTypeChange(player);
            ShowRow(player, true);
        }
    }
}

void CChoosePlayersDlg::OnTypeChange(wxCommandEvent& event)
{
    const int player = event.GetId() - IDC_TYPE_1 + 1;
    // Player 1's type cannot change.
    if (player >= 2)
        OnPlayerTypeChange(player);
}

void CChoosePlayersDlg::OnPlayerTypeChange(int player)
{
    UpdateData(true);
    wxWindow* settings = FindWindow(IDC_SETTINGS_1 + player - 1);
    switch (m_nType[player - 1]) {
    case PersonPlayer:
        if (HasAllSnakes())
            LoadPlayerProfile(m_pStore, player, Info(player));
        settings->Show();
        m_pKeyMap->AssignFreeScheme(player);
        break;
    case ComputerPlayer: settings->Hide(); break;
    default: break;
    }
}

void CChoosePlayersDlg::OnSettings(wxCommandEvent& event)
{
    const int player = event.GetId() - IDC_SETTINGS_1 + 1;
    if (!HasAllSnakes())
        return;
    if (player >= 2) {
        UpdateData(true);
        Info(player).playerType = m_nType[player - 1];
    }
    CPlayerSettingsDlg dlg(&Info(player), m_pKeyMap, player);
    if (dlg.ShowModal() == wxID_OK)
        SavePlayerProfile(m_pStore, player, Info(player));
}

void CChoosePlayersDlg::OnOK(wxCommandEvent&)
{
    *m_pNumberOfUsers = m_nCountIndex + 1;
    if (HasAllSnakes()) {
        for (int player = 1; player <= kMaxPlayers; ++player)
            Info(player).playerType = m_nType[player - 1];
        // The players left out of the game are not alive.
        for (int player = 1; player <= kMaxPlayers; ++player)
            if (player >= *m_pNumberOfUsers)
                Info(player).alive = 0;
    }
    EndWith(wxID_OK);
}

void CChoosePlayersDlg::OnCancel(wxCommandEvent&) { EndWith(wxID_CANCEL); }
