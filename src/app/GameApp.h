// The application: creates the main frame and runs until it closes.
#pragma once

#include <wx/app.h>

class CMainFrame;

class CGameApp : public wxApp {
public:
    CGameApp();
    ~CGameApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    void OnAppAbout(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
