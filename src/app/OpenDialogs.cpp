#include "OpenDialogs.h"

#include <wx/msgdlg.h>

#include <dlfcn.h>

namespace {

// A message box is the toolkit's own GTK dialog, run by gtk_dialog_run and
// ended by a response. GTK is in the process with the toolkit; its headers
// are not needed for this one call.
void AnswerMessageBox(wxDialog& dialog)
{
    using DialogResponse = void (*)(void* dialog, int response);
    constexpr int kGtkResponseCancel = -6;
    static const auto respond =
        reinterpret_cast<DialogResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (respond && dialog.GetHandle())
        respond(dialog.GetHandle(), kGtkResponseCancel);
}

}  // namespace

int COpenDialogs::Enter(wxDialog* dialog)
{
    m_dialogs.emplace_back(dialog);
    return wxID_NONE;  // shown as usual
}

void COpenDialogs::Exit(wxDialog* dialog)
{
    std::erase_if(m_dialogs, [dialog](const wxWeakRef<wxDialog>& open) {
        return open.get() == nullptr || open.get() == dialog;
    });
}

bool COpenDialogs::Any()
{
    // Another hook may have answered a dialog without showing it, and then
    // Exit never comes; such a dialog is gone by now.
    std::erase_if(m_dialogs, [](const wxWeakRef<wxDialog>& open) { return open.get() == nullptr; });
    return !m_dialogs.empty();
}

void COpenDialogs::CancelAll()
{
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
        wxDialog* dialog = it->get();
        if (dialog == nullptr)
            continue;
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        else if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr)
            AnswerMessageBox(*dialog);
    }
}
