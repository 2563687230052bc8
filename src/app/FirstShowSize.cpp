#include "FirstShowSize.h"

#include <gtk/gtk.h>

void AllocateRequestedSize(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget))
        return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // Only the allocation GTK gives a window it has never laid out.
    if (allocation.width != 1 || allocation.height != 1)
        return;
    // Not yet on the screen: the size GTK will ask the window manager for.
    gtk_window_get_size(GTK_WINDOW(widget), &allocation.width, &allocation.height);
    if (allocation.width > 1 && allocation.height > 1)
        gtk_widget_set_allocation(widget, &allocation);
}
