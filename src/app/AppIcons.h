// The program's icon in each of its sizes, from the images compiled in: for
// the frame's title bar, task bar and window switcher, and the About box.
#pragma once

#include <wx/iconbndl.h>

wxIconBundle AppIcons();
