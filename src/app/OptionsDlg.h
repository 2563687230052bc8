// "Možnosti": the program's own play options (GameOptions.h), in the style
// of the settings dialogs. OK writes them back; Cancel writes nothing.
#pragma once

#include "DialogTemplate.h"
#include "GameOptions.h"

class wxCheckBox;

enum OptionsDlgId : int {
    IDC_TURN_QUEUE = 1101,
    IDC_COUNTDOWN = 1102,
    IDC_PAUSE_KEYS = 1103,
};

class COptionsDlg : public CTemplateDialog {
public:
    // Edits *pOptions, which outlives the dialog.
    explicit COptionsDlg(GameOptions* pOptions, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;

private:
    void OnOK(wxCommandEvent& event);

    GameOptions* m_pOptions;
    wxCheckBox* m_pTurnQueue;
    wxCheckBox* m_pCountdown;
    wxCheckBox* m_pPauseKeys;
};
