#include "OptionsDlg.h"

#include "Translate.h"

#include <wx/checkbox.h>

COptionsDlg::COptionsDlg(GameOptions* pOptions, wxWindow* parent) : m_pOptions(pOptions)
{
    CreateFromTemplate(parent, N_("Možnosti"), 193, 92);
    m_pTurnQueue = AddCheckBox(IDC_TURN_QUEUE, N_("Pamatovat rychlé zatáčky"), 12, 10, 170, 10);
    m_pCountdown = AddCheckBox(IDC_COUNTDOWN, N_("Odpočítávání před startem"), 12, 26, 170, 10);
    m_pPauseKeys =
        AddCheckBox(IDC_PAUSE_KEYS, N_("Pauza i mezerníkem, klávesou P a Esc"), 12, 42, 170, 10);
    AddDefaultButton(wxID_OK, N_("OK"), 32, 70, 50, 14);
    AddButton(wxID_CANCEL, N_("Zrušit"), 101, 70, 50, 14);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnOK, this, wxID_OK);
}

bool COptionsDlg::TransferDataToWindow()
{
    m_pTurnQueue->SetValue(m_pOptions->bTurnQueue);
    m_pCountdown->SetValue(m_pOptions->bCountdown);
    m_pPauseKeys->SetValue(m_pOptions->bPauseKeys);
    return true;
}

void COptionsDlg::OnOK(wxCommandEvent&)
{
    m_pOptions->bTurnQueue = m_pTurnQueue->GetValue();
    m_pOptions->bCountdown = m_pCountdown->GetValue();
    m_pOptions->bPauseKeys = m_pPauseKeys->GetValue();
    EndWith(wxID_OK);
}
