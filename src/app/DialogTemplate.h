// A dialog built like a resource template: its controls are created in
// template order, which is also their tab order, and placed at rectangles
// given in dialog units of the dialog's own font, so the layout scales with
// the font. Every text is shown in the player's language (Translate.h):
// the calls mark theirs with N_().
#pragma once

#include <initializer_list>

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// A button of a stock id (OK, Cancel) shows its own text: GTK would show
// its stock label instead, in the toolkit's translation, when the text is
// the stock one.
void KeepOwnLabel(wxButton* button);

class CTemplateDialog : public wxDialog {
protected:
    // The dialog window with a caption and a close box, its client area
    // cx x cy dialog units.
    bool CreateFromTemplate(wxWindow* parent, const char* title, int cx, int cy);

    // Controls at (x, y, cx, cy) in dialog units. The theme's controls may
    // need more height than the template gives: such a control grows about
    // its template centre line. A label grows to the width of its text. A
    // combo box's template height is that of its open list; closed it is
    // one edit line high.
    wxChoice* AddCombo(int id, std::initializer_list<const char*> items, int x, int y, int cx,
                       int cy);
    wxTextCtrl* AddEdit(int id, int x, int y, int cx, int cy, long style = 0);
    wxButton* AddButton(int id, const char* text, int x, int y, int cx, int cy);
    // The button that Enter presses.
    wxButton* AddDefaultButton(int id, const char* text, int x, int y, int cx, int cy);
    wxStaticText* AddLabel(int id, const char* text, int x, int y, int cx, int cy);
    wxStaticBox* AddGroupBox(const char* text, int x, int y, int cx, int cy);
    // A check box grows to the width of its text, as a label does.
    wxCheckBox* AddCheckBox(int id, const char* text, int x, int y, int cx, int cy);

    // Ends the dialog with `code`, which a modal run returns.
    void EndWith(int code);

private:
    void Place(wxWindow* control, int x, int y, int cx, int cy);
};
