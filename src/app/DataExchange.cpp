#include "DataExchange.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>

namespace {

// The edit box keeps its text and takes no more than the larger of the limit
// and the text's length.
void ApplyLimit(wxTextCtrl* edit, std::size_t maxChars)
{
    edit->SetMaxLength(std::max(maxChars, edit->GetValue().length()));
}

bool Refuse(wxTextCtrl* edit, const wxString& message)
{
    wxMessageBox(message, wxTheApp->GetAppName(), wxOK | wxICON_EXCLAMATION,
                 wxGetTopLevelParent(edit));
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

}  // namespace

void ExchangeIndex(bool save, wxChoice* combo, int& index)
{
    if (save) {
        index = combo->GetSelection();
        return;
    }
    const bool valid = index >= 0 && static_cast<unsigned>(index) < combo->GetCount();
    combo->SetSelection(valid ? index : wxNOT_FOUND);
}

bool ExchangeText(bool save, wxTextCtrl* edit, wxString& text, std::size_t maxChars)
{
    if (save) {
        text = edit->GetValue();
        if (text.length() > maxChars)
            return Refuse(edit,
                          wxString::Format("Please enter no more than %zu characters.", maxChars));
        return true;
    }
    // The edit box would cut a text longer than its limit.
    edit->SetMaxLength(0);
    edit->ChangeValue(text);
    ApplyLimit(edit, maxChars);
    return true;
}

bool ExchangeNumber(bool save, wxTextCtrl* edit, int& value)
{
    if (!save) {
        edit->ChangeValue(wxString::Format("%d", value));
        return true;
    }
    long number = 0;
    if (!edit->GetValue().Trim().Trim(false).ToLong(&number) || number < INT_MIN ||
        number > INT_MAX)
        return Refuse(edit, "Please enter an integer.");
    value = static_cast<int>(number);
    return true;
}

void LimitText(wxTextCtrl* edit, std::size_t maxChars)
{
    ApplyLimit(edit, maxChars);
    edit->Bind(wxEVT_TEXT, [edit, maxChars](wxCommandEvent& event) {
        ApplyLimit(edit, maxChars);
        event.Skip();
    });
}
