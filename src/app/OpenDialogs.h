// The modal dialogs and message boxes open at the moment, so that a program
// asked to end (a signal) can answer them "Cancel" and close its frame only
// once none is left: a dialog's caller still runs beneath it.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <vector>

class COpenDialogs : public wxModalDialogHook {
public:
    COpenDialogs() { Register(); }
    ~COpenDialogs() override { Unregister(); }
    COpenDialogs(const COpenDialogs&) = delete;
    COpenDialogs& operator=(const COpenDialogs&) = delete;

    // Whether a dialog is still open.
    bool Any();
    // Answers every open dialog "Cancel", the newest first; each closes once
    // the event loop runs again.
    void CancelAll();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxWeakRef<wxDialog>> m_dialogs;
};
