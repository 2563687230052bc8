// The application: creates the main frame and runs until it closes.
#pragma once

#include "CommandLine.h"

#include <wx/app.h>

#include <memory>

class CCueOutput;
class CDialogsAbove;
class CCurlHttpClient;
class CFluidSynthDriver;
class CGamepads;
class CMainFrame;
class CReplayFolder;
class CBestsFile;
class CSettingsFile;
class CXdgUrlOpener;

class CGameApp : public wxApp {
public:
    // `commandLine` as main read it; the default is none.
    explicit CGameApp(CCommandLineResult commandLine = {});
    ~CGameApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    void OnAppAbout(wxCommandEvent& event);

    // The services the windows work with, made at start; they outlive the
    // frame, which goes before the application does.
    CCommandLineResult m_commandLine;
    std::unique_ptr<CSettingsFile> m_pStore;
    std::unique_ptr<CCurlHttpClient> m_pHttp;
    std::unique_ptr<CXdgUrlOpener> m_pOpener;
    std::unique_ptr<CFluidSynthDriver> m_pSynth;
    std::unique_ptr<CCueOutput> m_pCues;
    std::unique_ptr<CReplayFolder> m_pReplays;
    std::unique_ptr<CBestsFile> m_pBests;
    std::unique_ptr<CGamepads> m_pPads;
    std::unique_ptr<CDialogsAbove> m_pDialogsAbove;  // registered while the program runs

    wxDECLARE_EVENT_TABLE();
};
