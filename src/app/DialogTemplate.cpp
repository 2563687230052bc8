#include "DialogTemplate.h"

#include "Translate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stockitem.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include <dlfcn.h>

namespace {

// The height of a closed combo box, in dialog units.
constexpr int kClosedComboHeight = 12;

// A template's text in the player's language.
wxString FromUtf8(const char* text) { return wxString::FromUTF8(res::Translate(text)); }

}  // namespace

void KeepOwnLabel(wxButton* button)
{
#ifdef __WXGTK__
    // Looked up where the toolkit already is: the program does not build
    // against GTK's headers.
    using SetUseStock = void (*)(void* button, int useStock);
    using SetLabel = void (*)(void* button, const char* label);
    static const auto setUseStock =
        reinterpret_cast<SetUseStock>(dlsym(RTLD_DEFAULT, "gtk_button_set_use_stock"));
    static const auto setLabel =
        reinterpret_cast<SetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_set_label"));
    if (setUseStock == nullptr || setLabel == nullptr || !wxIsStockID(button->GetId()))
        return;
    setUseStock(button->GetHandle(), 0);
    setLabel(button->GetHandle(), button->GetLabel().utf8_str());
    button->InvalidateBestSize();
#else
    (void)button;
#endif
}

bool CTemplateDialog::CreateFromTemplate(wxWindow* parent, const char* title, int cx, int cy)
{
    if (!wxDialog::Create(parent, wxID_ANY, FromUtf8(title), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    SetClientSize(ConvertDialogToPixels(wxSize(cx, cy)));
    return true;
}

void CTemplateDialog::Place(wxWindow* control, int x, int y, int cx, int cy)
{
    const wxPoint pos = ConvertDialogToPixels(wxPoint(x, y));
    wxSize size = ConvertDialogToPixels(wxSize(cx, cy));
    const wxSize best = control->GetBestSize();
    int top = pos.y;
    if (best.y > size.y) {
        top -= (best.y - size.y) / 2;
        size.y = best.y;
    }
    if (dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxCheckBox*>(control))
        size.x = std::max(size.x, best.x);
    control->SetSize(pos.x, top, size.x, size.y);
}

wxChoice* CTemplateDialog::AddCombo(int id, std::initializer_list<const char*> items, int x, int y,
                                    int cx, int)
{
    wxArrayString texts;
    for (const char* item : items)
        texts.Add(FromUtf8(item));
    auto* combo = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, texts);
    Place(combo, x, y, cx, kClosedComboHeight);
    return combo;
}

wxTextCtrl* CTemplateDialog::AddEdit(int id, int x, int y, int cx, int cy, long style)
{
    auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    Place(edit, x, y, cx, cy);
    return edit;
}

wxButton* CTemplateDialog::AddButton(int id, const char* text, int x, int y, int cx, int cy)
{
    auto* button = new wxButton(this, id, FromUtf8(text));
    KeepOwnLabel(button);
    Place(button, x, y, cx, cy);
    return button;
}

wxButton* CTemplateDialog::AddDefaultButton(int id, const char* text, int x, int y, int cx, int cy)
{
    wxButton* button = AddButton(id, text, x, y, cx, cy);
    button->SetDefault();
    return button;
}

wxStaticText* CTemplateDialog::AddLabel(int id, const char* text, int x, int y, int cx, int cy)
{
    auto* label = new wxStaticText(this, id, FromUtf8(text));
    Place(label, x, y, cx, cy);
    return label;
}

wxCheckBox* CTemplateDialog::AddCheckBox(int id, const char* text, int x, int y, int cx, int cy)
{
    auto* box = new wxCheckBox(this, id, FromUtf8(text));
    Place(box, x, y, cx, cy);
    return box;
}

wxStaticBox* CTemplateDialog::AddGroupBox(const char* text, int x, int y, int cx, int cy)
{
    auto* box = new wxStaticBox(this, wxID_ANY, FromUtf8(text));
    const wxPoint pos = ConvertDialogToPixels(wxPoint(x, y));
    box->SetSize(wxRect(pos, ConvertDialogToPixels(wxSize(cx, cy))));
    return box;
}

void CTemplateDialog::EndWith(int code)
{
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
    else
        Hide();
}
