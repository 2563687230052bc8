// A frame shown for the first time is laid out at the size it asked for.
//
// Under a window manager wxGTK holds back the first showing of a frame whose
// size was set (a restored placement) until the manager has told it the
// frame's borders, and meanwhile creates the frame's native window at a
// 2 x 1 stand-in. When the frame then shows, GTK lays its contents out at
// that size until the manager answers: the menu bar cannot be laid out in
// 2 pixels ("gtk_distribute_natural_allocation: assertion 'extra_space >= 0'
// failed"). Given the size it asked for as its allocation before that, the
// native window is made at that size and the contents are laid out at it.
#pragma once

#include <wx/toplevel.h>

// Before `window` shows for the first time; nothing once it is realized.
void AllocateRequestedSize(wxTopLevelWindow& window);
