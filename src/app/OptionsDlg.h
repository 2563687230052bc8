// "Možnosti": the program's own play options (GameOptions.h) and the keys of
// the keyboard schemes (KeyLayout.h), in the style of the settings dialogs.
// A key button waits for a key ("Stiskněte klávesu…") and takes it if no
// other scheme and no command has it; "Výchozí" gives back the first
// table's keys. OK writes both back; Cancel writes nothing.
#pragma once

#include "DialogTemplate.h"
#include "GameOptions.h"
#include "KeyLayout.h"

#include <array>
#include <cstddef>

class wxButton;
class wxCheckBox;
class wxKeyEvent;
class wxStaticText;

enum OptionsDlgId : int {
    IDC_TURN_QUEUE = 1101,
    IDC_COUNTDOWN = 1102,
    IDC_PAUSE_KEYS = 1103,
    IDC_KEYS_DEFAULT = 1104,
    IDC_KEYS_NOTE = 1105,
    // The key buttons, four per scheme row: up, down, left, right.
    IDC_KEY_FIRST = 1110,
};

// The id of the button of `direction` (Direction.h) in the row of the
// scheme at `scheme` (a remappable place of KeyLayout).
int KeyButtonId(std::size_t scheme, int direction);

class COptionsDlg : public CTemplateDialog {
public:
    // Edits *pOptions and *pLayout, which outlive the dialog.
    COptionsDlg(GameOptions* pOptions, KeyLayout* pLayout, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;

private:
    static constexpr std::size_t kRows = 4;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void OnOK(wxCommandEvent& event);
    void OnKeyButton(wxCommandEvent& event);
    void OnDefaultKeys(wxCommandEvent& event);
    // While a button waits: the key pressed, before the focused control
    // sees it. Characters go on to OnCharacter.
    void OnCharHook(wxKeyEvent& event);
    void OnCharacter(wxKeyEvent& event);

    // Gives the waiting button `code`, or says why not; the wait ends.
    void TakeKey(int code);
    void Refuse(const char* note);
    void EndWait();
    void ShowKeys();

    GameOptions* m_pOptions;
    KeyLayout* m_pLayout;
    KeyLayout m_layout;
    wxCheckBox* m_pTurnQueue;
    wxCheckBox* m_pCountdown;
    wxCheckBox* m_pPauseKeys;
    wxStaticText* m_pNote;
    std::array<std::array<wxButton*, 4>, kRows> m_keyButtons{};
    // The button waiting for a key: its scheme and direction.
    std::size_t m_nWaitScheme = kNone;
    int m_nWaitDirection = 0;
};
