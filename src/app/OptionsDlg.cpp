#include "OptionsDlg.h"

#include "Direction.h"
#include "KeyRemap.h"
#include "StringTable.h"
#include "Translate.h"
#include "VirtualKeys.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

namespace {

// The rows of the key buttons: the schemes a player may redefine, with the
// name each row goes by.
struct KeyRow {
    std::size_t scheme;
    const char* szName;
};
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {0, N_("Šipky")},
    {1, N_("Klávesy x c v d")},
    {3, N_("Numerické klávesy")},
    {4, N_("Klávesy n m , j")},
}};

// The columns of the key buttons.
constexpr std::array<int, 4> kColumns = {DirUp, DirDown, DirLeft, DirRight};

std::size_t RowOf(std::size_t scheme)
{
    for (std::size_t row = 0; row < kKeyRows.size(); ++row)
        if (kKeyRows[row].scheme == scheme)
            return row;
    return kKeyRows.size();
}

std::size_t ColumnOf(int direction)
{
    for (std::size_t column = 0; column < kColumns.size(); ++column)
        if (kColumns[column] == direction)
            return column;
    return kColumns.size();
}

// A key's name as a button's label, where "&" would mark a mnemonic.
wxString ButtonLabel(int code)
{
    wxString label = wxString::FromUTF8(KeyName(code));
    label.Replace("&", "&&");
    return label;
}

wxString Translated(const char* text) { return wxString::FromUTF8(res::Translate(text)); }

}  // namespace

int KeyButtonId(std::size_t scheme, int direction)
{
    return IDC_KEY_FIRST + static_cast<int>(RowOf(scheme) * kColumns.size() + ColumnOf(direction));
}

COptionsDlg::COptionsDlg(GameOptions* pOptions, KeyLayout* pLayout, wxWindow* parent)
    : m_pOptions(pOptions), m_pLayout(pLayout), m_layout(*pLayout)
{
    CreateFromTemplate(parent, N_("Možnosti"), 264, 206);
    m_pTurnQueue = AddCheckBox(IDC_TURN_QUEUE, N_("Pamatovat rychlé zatáčky"), 12, 10, 170, 10);
    m_pCountdown = AddCheckBox(IDC_COUNTDOWN, N_("Odpočítávání před startem"), 12, 26, 170, 10);
    m_pPauseKeys =
        AddCheckBox(IDC_PAUSE_KEYS, N_("Pauza i mezerníkem, klávesou P a Esc"), 12, 42, 170, 10);

    AddGroupBox(N_("Klávesy"), 7, 58, 250, 120);
    const char* const headers[] = {N_("nahoru"), N_("dolů"), N_("vlevo"), N_("vpravo")};
    for (std::size_t column = 0; column < kColumns.size(); ++column)
        AddLabel(wxID_STATIC, headers[column], 94 + static_cast<int>(column) * 40, 72, 36, 8);
    for (std::size_t row = 0; row < kKeyRows.size(); ++row) {
        const int y = 84 + static_cast<int>(row) * 18;
        AddLabel(wxID_STATIC, kKeyRows[row].szName, 14, y + 3, 76, 8);
        for (std::size_t column = 0; column < kColumns.size(); ++column) {
            const int id = KeyButtonId(kKeyRows[row].scheme, kColumns[column]);
            m_keyButtons[row][column] =
                AddButton(id, "", 94 + static_cast<int>(column) * 40, y, 36, 14);
            m_keyButtons[row][column]->Bind(wxEVT_CHAR, &COptionsDlg::OnCharacter, this);
        }
    }
    AddButton(IDC_KEYS_DEFAULT, N_("Výchozí"), 14, 158, 50, 14);
    m_pNote = AddLabel(IDC_KEYS_NOTE, "", 70, 161, 180, 8);

    AddDefaultButton(wxID_OK, N_("OK"), 68, 186, 50, 14);
    AddButton(wxID_CANCEL, N_("Zrušit"), 146, 186, 50, 14);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnKeyButton, this, IDC_KEY_FIRST,
         IDC_KEY_FIRST + static_cast<int>(kKeyRows.size() * kColumns.size()) - 1);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnDefaultKeys, this, IDC_KEYS_DEFAULT);
    Bind(wxEVT_CHAR_HOOK, &COptionsDlg::OnCharHook, this);
    ShowKeys();
}

bool COptionsDlg::TransferDataToWindow()
{
    m_pTurnQueue->SetValue(m_pOptions->bTurnQueue);
    m_pCountdown->SetValue(m_pOptions->bCountdown);
    m_pPauseKeys->SetValue(m_pOptions->bPauseKeys);
    ShowKeys();
    return true;
}

void COptionsDlg::ShowKeys()
{
    for (std::size_t row = 0; row < kKeyRows.size(); ++row)
        for (std::size_t column = 0; column < kColumns.size(); ++column)
            m_keyButtons[row][column]->SetLabel(
                ButtonLabel(KeyOf(m_layout[kKeyRows[row].scheme], kColumns[column])));
}

void COptionsDlg::OnKeyButton(wxCommandEvent& event)
{
    const auto index = static_cast<std::size_t>(event.GetId() - IDC_KEY_FIRST);
    const std::size_t row = index / kColumns.size();
    const std::size_t column = index % kColumns.size();
    EndWait();
    m_nWaitScheme = kKeyRows[row].scheme;
    m_nWaitDirection = kColumns[column];
    m_keyButtons[row][column]->SetLabel(wxString::FromUTF8("…"));
    m_pNote->SetLabel(Translated(N_("Stiskněte klávesu…")));
}

void COptionsDlg::OnDefaultKeys(wxCommandEvent&)
{
    EndWait();
    m_layout = DefaultKeyLayout();
    ShowKeys();
    m_pNote->SetLabel(wxString());
}

void COptionsDlg::OnCharHook(wxKeyEvent& event)
{
    if (m_nWaitScheme == kNone) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (event.ControlDown() || event.AltDown() || event.MetaDown()) {
        Refuse(N_("Tuto klávesu nelze použít."));
        return;
    }
    const int vk = VirtualKeyFromWx(key);
    if (vk >= VK_LEFT && vk <= VK_DOWN) {
        TakeKey(vk);
        return;
    }
    if (vk != 0 || key == WXK_F1 || key == WXK_F11) {
        Refuse(N_("Tato klávesa patří příkazu."));
        return;
    }
    // The keys that type nothing; a character goes on to the button.
    if (key == WXK_RETURN || key == WXK_TAB || key == WXK_BACK || key == WXK_DELETE ||
        (key >= WXK_START && event.GetUnicodeKey() == WXK_NONE)) {
        Refuse(N_("Tuto klávesu nelze použít."));
        return;
    }
    event.Skip();
}

void COptionsDlg::OnCharacter(wxKeyEvent& event)
{
    if (m_nWaitScheme == kNone) {
        event.Skip();
        return;
    }
    const wxChar character = event.GetUnicodeKey();
    const int code = character == WXK_NONE ? 0 : CharacterKeyCode(static_cast<int>(character));
    if (code == 0 || event.ControlDown() || event.AltDown()) {
        Refuse(N_("Tuto klávesu nelze použít."));
        return;
    }
    TakeKey(code);
}

void COptionsDlg::TakeKey(int code)
{
    std::size_t takenBy = 0;
    switch (CheckKey(m_layout, m_nWaitScheme, m_nWaitDirection, code, &takenBy)) {
    case KEY_FREE:
        SetKeyOf(m_layout[m_nWaitScheme], m_nWaitDirection, code);
        EndWait();
        m_pNote->SetLabel(wxString());
        return;
    case KEY_COMMAND: Refuse(N_("Tato klávesa patří příkazu.")); return;
    case KEY_TAKEN: {
        const std::size_t row = RowOf(takenBy);
        const std::string rowName =
            row < kKeyRows.size() ? res::Translate(kKeyRows[row].szName) : "";
        EndWait();
        m_pNote->SetLabel(wxString::FromUTF8(res::FillPlaceholders(
            res::Translate(N_("Klávesa %s už patří k „%s“.")), {KeyName(code), rowName})));
        return;
    }
    case KEY_UNUSABLE:
    default: Refuse(N_("Tuto klávesu nelze použít.")); return;
    }
}

void COptionsDlg::Refuse(const char* note)
{
    EndWait();
    m_pNote->SetLabel(Translated(note));
}

void COptionsDlg::EndWait()
{
    m_nWaitScheme = kNone;
    ShowKeys();
}

void COptionsDlg::OnOK(wxCommandEvent&)
{
    m_pOptions->bTurnQueue = m_pTurnQueue->GetValue();
    m_pOptions->bCountdown = m_pCountdown->GetValue();
    m_pOptions->bPauseKeys = m_pPauseKeys->GetValue();
    *m_pLayout = m_layout;
    EndWith(wxID_OK);
}
