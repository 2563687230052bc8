// "Nastavení hry": the speed level, the playground size and the sound of the
// game window's settings. OK writes them back; Cancel writes nothing.
#pragma once

#include "DialogTemplate.h"
#include "SpeedLevels.h"

class wxChoice;

// Control ids of the dialog.
enum GameSettingsDlgId : int {
    IDC_SPEED_LEVEL = 1026,
    IDC_PLAYGROUND_SIZE = 1027,
    IDC_SNAKE_SOUND = 1028,
    IDC_SOUND_TEST = 1029,
    IDC_GRAPHICS = 1031,
};

// The speed list shows the game's levels (SpeedLevels.h) in their order.

class CGameSettingsDlg : public CTemplateDialog {
public:
    // Edits the four targets, which outlive the dialog.
    CGameSettingsDlg(int* pSnakeSpeed, int* pPlaygroundSize, int* pSnakeSound, int* pGraphics,
                     wxWindow* parent = nullptr);

    // The level index of a tick interval: -1 for none of the levels.
    static int LevelOfSpeed(int nSnakeSpeed);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    int m_nSizeIndex;
    int m_nLevelIndex;
    int m_nSoundIndex;
    int m_nGraphicsIndex;

private:
    bool UpdateData(bool save);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSoundTest(wxCommandEvent& event);

    int* m_pPlaygroundSize;
    int* m_pSnakeSpeed;
    int* m_pSnakeSound;
    int* m_pGraphics;
    wxChoice* m_pLevel = nullptr;
    wxChoice* m_pSize = nullptr;
    wxChoice* m_pSound = nullptr;
    wxChoice* m_pGraphicsList = nullptr;
};
