// "Zvolte hráče": how many players take part, and whether players 2 to 4 are
// people or the computer; each shown row's "Nastavení" opens the player
// settings dialog for that player. OK writes the count, the types and the
// players left out; what the rows did (profiles loaded and saved, schemes
// given, a type set by "Nastavení") stays done after Cancel too.
#pragma once

#include "DialogTemplate.h"
#include "GamePlay.h"
#include "GameStore.h"

#include <memory>
#include <span>

class CKeyMap;
class CSnake;
class wxChoice;

// Control ids of the dialog.
enum ChoosePlayersDlgId : int {
    IDC_PLAYER_COUNT = 1012,
    IDC_SETTINGS_1 = 1013,    // .. 1016, players 1 to 4
    IDC_TYPE_1 = 1018,        // .. 1021
    IDC_TYPE_LABEL_1 = 1022,  // .. 1025
};

class CChoosePlayersDlg : public CTemplateDialog {
public:
    using SnakeList = std::span<const std::unique_ptr<CSnake>>;

    // Works on the game window's snakes, bindings and number of players,
    // which outlive the dialog; profiles are loaded from and saved to `pStore`.
    CChoosePlayersDlg(SnakeList snakes, CKeyMap* keyMap, int* pNumberOfUsers,
                      IGameStore* pStore = nullptr, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    int m_nType[kMaxPlayers];  // 0 "Uživatel", 1 "Počítač"; players 1..4
    int m_nCountIndex;         // number of players - 1

private:
    bool UpdateData(bool save);
    bool HasAllSnakes() const;
    CPlayerInfo& Info(int player) const;
    void ShowRow(int player, bool show);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnCountChange(wxCommandEvent& event);
    void OnTypeChange(wxCommandEvent& event);
    void OnPlayerTypeChange(int player);
    void OnSettings(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    SnakeList m_snakes;
    CKeyMap* m_pKeyMap;
    int* m_pNumberOfUsers;
    IGameStore* m_pStore;
    wxChoice* m_pCount = nullptr;
    wxChoice* m_pType[kMaxPlayers] = {};
};
