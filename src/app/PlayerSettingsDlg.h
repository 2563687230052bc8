// "Nastavení hráče": one player's profile texts and control scheme. OK puts
// them into the player's record and the bindings; the opener saves the
// profile. Cancel changes nothing.
#pragma once

#include "DialogTemplate.h"

#include <wx/string.h>

class CKeyMap;
class CPlayerInfo;
class wxChoice;
class wxTextCtrl;

// Control ids of the dialog.
enum PlayerSettingsDlgId : int {
    IDC_NICKNAME = 1000,
    IDC_EMAIL = 1001,
    IDC_REAL_NAME = 1002,
    IDC_CITY = 1003,
    IDC_COUNTRY = 1004,
    IDC_SCHEME = 1005,
    IDC_PLAYER_NUMBER = 1006,
    IDC_DATE_OF_BIRTH = 1007,
    IDC_PLAYER_TYPE = 1010,
};

// The most characters each text may have.
constexpr std::size_t kMaxNickname = 8;
constexpr std::size_t kMaxRealName = 30;
constexpr std::size_t kMaxEMail = 30;
constexpr std::size_t kMaxDateOfBirth = 10;
constexpr std::size_t kMaxCountry = 20;
constexpr std::size_t kMaxCity = 20;

class CPlayerSettingsDlg : public CTemplateDialog {
public:
    // Edits `info` of player `player` (1..4) and the scheme it owns in
    // `keyMap`; both outlive the dialog.
    CPlayerSettingsDlg(CPlayerInfo* info, CKeyMap* keyMap, int player, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The working copies of the record.
    wxString m_strEMail;
    int m_nPlayer;
    wxString m_strName;
    wxString m_strCountry;
    wxString m_strCity;
    wxString m_strDateOfBirth;
    int m_nType;
    wxString m_strRealName;

private:
    bool UpdateData(bool save);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnTypeChange(wxCommandEvent& event);

    CPlayerInfo* m_pInfo;
    CKeyMap* m_pKeyMap;
    wxTextCtrl* m_pName = nullptr;
    wxChoice* m_pType = nullptr;
    wxTextCtrl* m_pNumber = nullptr;
    wxChoice* m_pSchemes = nullptr;
    wxTextCtrl* m_pRealName = nullptr;
    wxTextCtrl* m_pEMail = nullptr;
    wxTextCtrl* m_pDateOfBirth = nullptr;
    wxTextCtrl* m_pCity = nullptr;
    wxTextCtrl* m_pCountry = nullptr;
};
