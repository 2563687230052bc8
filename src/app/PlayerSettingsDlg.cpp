/*
 * Edits one player's profile through working copies. The constructor copies the record's UTF-8
 * texts into wxString members and builds the controls; UpdateData then moves values between
 * members and controls in either direction. On opening, the members fill the controls and the key
 * map fills the scheme list. OnOK reads the controls back and only then writes the record and the
 * scheme, while OnCancel closes without writing either.
 */
#include "PlayerSettingsDlg.h"

#include "Translate.h"

#include "DataExchange.h"
#include "KeyMap.h"
#include "PlayerInfo.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

std::string ToUtf8(const wxString& text) { return text.utf8_string(); }

}  // namespace

CPlayerSettingsDlg::CPlayerSettingsDlg(CPlayerInfo* info, CKeyMap* keyMap, int player,
                                       wxWindow* parent)
    : m_strEMail(FromUtf8(info->eMail)),
      m_nPlayer(player),
      m_strName(FromUtf8(info->name)),
      m_strCountry(FromUtf8(info->country)),
      m_strCity(FromUtf8(info->city)),
      m_strDateOfBirth(FromUtf8(info->dateOfBirth)),
      m_nType(info->playerType),
      m_strRealName(FromUtf8(info->realName)),
      m_pInfo(info),
      m_pKeyMap(keyMap)
{
    // Tab order follows creation order, so moving one of these lines changes where the Tab key
    // goes.
    CreateFromTemplate(parent, N_("Nastavení hráče"), 276, 189);
    m_pName = AddEdit(IDC_NICKNAME, 17, 17, 67, 12);
    m_pType = AddCombo(IDC_PLAYER_TYPE, {N_("Uživatel"), N_("Počítač")}, 149, 17, 76, 41);
    m_pType->Disable();
    m_pNumber = AddEdit(IDC_PLAYER_NUMBER, 247, 17, 22, 13, wxTE_READONLY);
    m_pSchemes = AddCombo(IDC_SCHEME, {}, 17, 58, 241, 92);
    m_pRealName = AddEdit(IDC_REAL_NAME, 17, 106, 113, 12);
    m_pEMail = AddEdit(IDC_EMAIL, 135, 106, 121, 12);
    m_pDateOfBirth = AddEdit(IDC_DATE_OF_BIRTH, 17, 136, 69, 12);
    m_pCity = AddEdit(IDC_CITY, 93, 136, 74, 12);
    m_pCountry = AddEdit(IDC_COUNTRY, 174, 136, 84, 12);
    AddDefaultButton(wxID_OK, N_("OK"), 66, 168, 50, 14);
    AddButton(wxID_CANCEL, N_("Cancel"), 168, 168, 50, 14);
    AddGroupBox(N_("Detailní informace"), 7, 85, 262, 75);
    AddLabel(wxID_STATIC, N_("Přezdívka:"), 17, 7, 36, 8);
    AddLabel(wxID_STATIC, N_("e-mail adresa"), 136, 95, 42, 8);
    AddLabel(wxID_STATIC, N_("Datum narození"), 17, 124, 51, 8);
    AddLabel(wxID_STATIC, N_("Město"), 93, 124, 20, 8);
    AddLabel(wxID_STATIC, N_("Stát"), 175, 124, 14, 8);
    AddGroupBox(N_("Ovládání"), 7, 36, 262, 43);
    AddLabel(wxID_STATIC, N_("Klávesa, směr"), 18, 47, 45, 8);
    AddLabel(wxID_STATIC, N_("Hráč č.:"), 243, 7, 26, 8);
    AddLabel(wxID_STATIC, N_("Typ hráče:"), 149, 7, 35, 8);
    AddLabel(wxID_STATIC, N_("Jméno"), 17, 95, 22, 8);

    // The same constants go to ExchangeText in UpdateData, so entry and check agree on each
    // length.
    LimitText(m_pEMail, kMaxEMail);
    LimitText(m_pName, kMaxNickname);
    LimitText(m_pCountry, kMaxCountry);
    LimitText(m_pCity, kMaxCity);
    LimitText(m_pDateOfBirth, kMaxDateOfBirth);
    LimitText(m_pRealName, kMaxRealName);

    Bind(wxEVT_INIT_DIALOG, &CPlayerSettingsDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CPlayerSettingsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CPlayerSettingsDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CHOICE, &CPlayerSettingsDlg::OnTypeChange, this, IDC_PLAYER_TYPE);
}

// In the order the checks report: the first text too long is the one named.
bool CPlayerSettingsDlg::UpdateData(bool save)
{
    // The chain stops at the first exchange that fails, and the fields after it are not
    // transferred. The comma expression drops whatever ExchangeIndex returns and yields true, so
    // the type cannot end the chain.
    return ExchangeText(save, m_pEMail, m_strEMail, kMaxEMail) &&
           ExchangeNumber(save, m_pNumber, m_nPlayer) &&
           ExchangeText(save, m_pName, m_strName, kMaxNickname) &&
           ExchangeText(save, m_pCountry, m_strCountry, kMaxCountry) &&
           ExchangeText(save, m_pCity, m_strCity, kMaxCity) &&
           ExchangeText(save, m_pDateOfBirth, m_strDateOfBirth, kMaxDateOfBirth) &&
           (ExchangeIndex(save, m_pType, m_nType), true) &&
           ExchangeText(save, m_pRealName, m_strRealName, kMaxRealName);
}

bool CPlayerSettingsDlg::TransferDataToWindow() { return UpdateData(false); }

bool CPlayerSettingsDlg::TransferDataFromWindow() { return UpdateData(true); }

void CPlayerSettingsDlg::OnInitDialog(wxInitDialogEvent&)
{
    // The event is not skipped, so the default wxWidgets handler, which would transfer the data,
    // does not run; this call does it instead.
    TransferDataToWindow();
    m_pKeyMap->FillSchemeCombo(*m_pSchemes, m_nPlayer);
    m_pName->SetFocus();
}

void CPlayerSettingsDlg::OnOK(wxCommandEvent&)
{
    // A text too long keeps the dialog open; the user has been told.
    if (!UpdateData(true))
        return;
    // Nothing below returns early: the record takes all its fields or, after a failed check, none.
    m_pInfo->name = ToUtf8(m_strName);
    m_pInfo->eMail = ToUtf8(m_strEMail);
    m_pInfo->country = ToUtf8(m_strCountry);
    m_pInfo->city = ToUtf8(m_strCity);
    m_pInfo->dateOfBirth = ToUtf8(m_strDateOfBirth);
    m_pInfo->playerType = m_nType;
    m_pInfo->realName = ToUtf8(m_strRealName);
    // The scheme list is not part of UpdateData; its selection is read only here, once the texts
    // have passed.
    m_pKeyMap->AssignSelectedScheme(*m_pSchemes, m_nPlayer);
    EndWith(wxID_OK);
}

void CPlayerSettingsDlg::OnCancel(wxCommandEvent&) { EndWith(wxID_CANCEL); }

// Refreshes the working copies only; m_pInfo keeps its values until OnOK, so Cancel still leaves
// the record alone.
void CPlayerSettingsDlg::OnTypeChange(wxCommandEvent&) { UpdateData(true); }
