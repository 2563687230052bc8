// Moving a dialog's values between its members and its controls, either way
// (`save` true: from the controls into the members), with the length checks
// of its edit boxes. A check that fails has told the user in a message box
// and put the focus on the control; the caller stops there.
#pragma once

#include <cstddef>

class wxChoice;
class wxString;
class wxTextCtrl;

// The selected item's index; -1 for none. An index outside the items shows
// no selection.
void ExchangeIndex(bool save, wxChoice* combo, int& index);

// A text of at most `maxChars` characters. Shown, it is shown whole, even
// when longer; taken, a longer one is refused with the message "Please enter
// no more than N characters.".
bool ExchangeText(bool save, wxTextCtrl* edit, wxString& text, std::size_t maxChars);

// A number in decimal.
bool ExchangeNumber(bool save, wxTextCtrl* edit, int& value);

// Typing beyond `maxChars` characters is refused. A longer text put in by
// ExchangeText stays whole: it can only get shorter, down to the limit.
void LimitText(wxTextCtrl* edit, std::size_t maxChars);
