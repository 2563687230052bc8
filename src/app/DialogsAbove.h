// Every modal dialog of the game belongs to the game's window and comes up
// above it. Under a window manager wxGTK shows the first frame only once the
// manager has told it the frame's borders, so a dialog opened at start (the
// lobby of --host) can reach the screen before its frame: the manager then
// takes it for a window of its own and stacks the frame over it. Once the
// frame is on the screen, such a dialog is made the frame's again and raised.
#pragma once

#include <wx/modalhook.h>

class CDialogsAbove : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
