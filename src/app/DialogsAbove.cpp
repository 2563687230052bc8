#include "DialogsAbove.h"

#include <wx/app.h>
#include <wx/dialog.h>

#include <gtk/gtk.h>

namespace {

// The frame is on the screen now: the dialog is its dialog again, which the
// manager reads afresh, and comes up above it.
gboolean OnFrameMapped(GtkWidget* frame, GdkEvent*, gpointer dialog)
{
    g_signal_handlers_disconnect_by_data(frame, dialog);
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_transient_for(window, nullptr);
    gtk_window_set_transient_for(window, GTK_WINDOW(frame));
    gtk_window_present(window);
    return FALSE;
}

}  // namespace

int CDialogsAbove::Enter(wxDialog* dialog)
{
    wxWindow* parent = dialog->GetParent();
    wxWindow* frame = parent != nullptr ? wxGetTopLevelParent(parent) : wxTheApp->GetTopWindow();
    // A native message box has no window yet; GTK makes it its parent's.
    GtkWidget* dialogWidget = dialog->GetHandle();
    GtkWidget* frameWidget = frame != nullptr ? frame->GetHandle() : nullptr;
    if (frame == dialog || dialogWidget == nullptr || frameWidget == nullptr ||
        !GTK_IS_WINDOW(dialogWidget) || !GTK_IS_WINDOW(frameWidget))
        return wxID_NONE;
    gtk_window_set_transient_for(GTK_WINDOW(dialogWidget), GTK_WINDOW(frameWidget));
    if (!gtk_widget_get_mapped(frameWidget))
        g_signal_connect_object(frameWidget, "map-event", G_CALLBACK(OnFrameMapped), dialogWidget,
                                GConnectFlags{});
    return wxID_NONE;
}
