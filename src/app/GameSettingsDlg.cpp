#include "GameSettingsDlg.h"

#include "Translate.h"

#include "DataExchange.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <iterator>

CGameSettingsDlg::CGameSettingsDlg(int* pSnakeSpeed, int* pPlaygroundSize, int* pSnakeSound,
                                   int* pGraphics, wxWindow* parent)
    : m_nSizeIndex(*pPlaygroundSize),
      m_nLevelIndex(LevelOfSpeed(*pSnakeSpeed)),
      m_nSoundIndex(*pSnakeSound),
      m_nGraphicsIndex(*pGraphics),
      m_pPlaygroundSize(pPlaygroundSize),
      m_pSnakeSpeed(pSnakeSpeed),
      m_pSnakeSound(pSnakeSound),
      m_pGraphics(pGraphics)
{
    CreateFromTemplate(parent, N_("Nastavení hry"), 193, 132);
    m_pLevel = AddCombo(IDC_SPEED_LEVEL,
                        {N_("líný"), N_("pomalý"), N_("standard"), N_("rychlý"), N_("velmi rychlý"),
                         N_("super extra")},
                        67, 16, 88, 62);
    m_pSize =
        AddCombo(IDC_PLAYGROUND_SIZE, {N_("malé"), N_("standard"), N_("velké")}, 68, 36, 88, 60);
    m_pSound = AddCombo(IDC_SNAKE_SOUND, {N_("ticho"), N_("zapnuto")}, 67, 56, 88, 57);
    wxButton* test = AddButton(IDC_SOUND_TEST, N_("Test"), 161, 58, 25, 13);
    test->Hide();
    test->Disable();
    m_pGraphicsList =
        AddCombo(IDC_GRAPHICS, {N_("standard"), N_("Torvane"), N_("Garden")}, 67, 78, 88, 47);
    m_pGraphicsList->Hide();
    m_pGraphicsList->Disable();
    AddDefaultButton(wxID_OK, N_("OK"), 32, 111, 50, 14);
    AddButton(wxID_CANCEL, N_("Zrušit"), 101, 111, 50, 14);
    AddLabel(wxID_STATIC, N_("Velikost hřiště:"), 11, 39, 47, 8);
    AddLabel(wxID_STATIC, N_("Úroveň hry:"), 21, 19, 38, 8);
    AddLabel(wxID_STATIC, N_("MIDI zvuky:"), 15, 59, 39, 8);
    AddLabel(wxID_STATIC, N_("Graphics:"), 28, 79, 31, 8)->Hide();

    Bind(wxEVT_BUTTON, &CGameSettingsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CGameSettingsDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CGameSettingsDlg::OnSoundTest, this, IDC_SOUND_TEST);
}

int CGameSettingsDlg::LevelOfSpeed(int nSnakeSpeed)
{
    for (int level = 0; level < static_cast<int>(std::size(kSpeedLevels)); ++level)
        if (kSpeedLevels[static_cast<std::size_t>(level)].nInterval == nSnakeSpeed)
            return level;
    return -1;
}

bool CGameSettingsDlg::UpdateData(bool save)
{
    ExchangeIndex(save, m_pSize, m_nSizeIndex);
    ExchangeIndex(save, m_pLevel, m_nLevelIndex);
    ExchangeIndex(save, m_pSound, m_nSoundIndex);
    ExchangeIndex(save, m_pGraphicsList, m_nGraphicsIndex);
    return true;
}

bool CGameSettingsDlg::TransferDataToWindow() { return UpdateData(false); }

bool CGameSettingsDlg::TransferDataFromWindow() { return UpdateData(true); }

void CGameSettingsDlg::OnOK(wxCommandEvent&)
{
    UpdateData(true);
    *m_pPlaygroundSize = m_nSizeIndex;
    *m_pSnakeSound = m_nSoundIndex;
    *m_pGraphics = m_nGraphicsIndex;
    // With no level chosen the interval stays as it was.
    if (m_nLevelIndex >= 0 && m_nLevelIndex < static_cast<int>(std::size(kSpeedLevels)))
        *m_pSnakeSpeed = kSpeedLevels[static_cast<std::size_t>(m_nLevelIndex)].nInterval;
    EndWith(wxID_OK);
}

void CGameSettingsDlg::OnCancel(wxCommandEvent&) { EndWith(wxID_CANCEL); }

void CGameSettingsDlg::OnSoundTest(wxCommandEvent&) {}
