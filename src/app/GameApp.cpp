#include "GameApp.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "CommandLine.h"
#include "CurlHttpClient.h"
#include "GameWnd.h"
#include "MainFrame.h"
#include "MidiOutput.h"
#include "SettingsFile.h"
#include "Snake.h"
#include "Version.h"
#include "XdgUrlOpener.h"

#include "FluidSynthMidi.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include <glib.h>

#include <csignal>
#include <cstdio>

namespace {

void AssertToStderr(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    std::fprintf(stderr, "%s:%d: %s: assert \"%s\" failed: %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
}

// Asserts (in a release build) and log messages go to standard error, so a
// shipped program never stops in a dialog of its own.
void QuietDiagnostics()
{
#ifdef NDEBUG
    wxSetAssertHandler(AssertToStderr);
#endif
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

}  // namespace

wxBEGIN_EVENT_TABLE(CGameApp, wxApp)
    EVT_MENU(ID_APP_ABOUT, CGameApp::OnAppAbout)
wxEND_EVENT_TABLE()

CGameApp::CGameApp()
{
    QuietDiagnostics();
    // The name titles the message boxes whatever the program file is called.
    SetAppName("glidex");
    // The desktop matches the window to its launcher by the application id:
    // on Wayland through GLib's program name, which GTK takes as the app id
    // when it starts; on X11 through the window's class (WM_CLASS), which
    // wxGTK sets from the display name whenever it creates a frame.
    g_set_prgname(kGlidexAppId);
    SetAppDisplayName(kGlidexAppId);
    SetClassName(kGlidexAppId);
}

// The frame (and with it the game window, which saves the settings) is gone
// by now, even when the program ends without closing it.
CGameApp::~CGameApp() { SetGameStore(nullptr); }

bool CGameApp::OnInit()
{
    SetMessageBoxHandler([](const std::string& text) {
        wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppName(), wxOK);
    });

    // The game window reads the settings file while the frame builds it.
    static CSettingsFile store;
    SetGameStore(&store);
    // The top-score request and the browser for the web commands and links.
    static CCurlHttpClient http;
    static CXdgUrlOpener opener;
    SetHttpClient(&http);
    SetUrlOpener(&opener);

    CMainFrame* frame = new CMainFrame;
    SetTopWindow(frame);
    frame->Create();
    // A table given on the command line (./run's own, when another program
    // holds the usual port) stands for this run only.
    const CCommandLineResult commandLine = ReadCommandLine(argc, argv);
    if (!commandLine.strTableAddress.empty())
        frame->View().UseTableForThisRun(commandLine.strTableAddress);
    // The request's waits are settings, read with the window's others.
    const OnlineSettings& online = frame->View().m_online;
    http.SetTimeouts({online.nConnectTimeoutMs, online.nRequestTimeoutMs});

    frame->Show();
    frame->Update();
    frame->View().SetFocus();
    // A damaged settings file, set aside while the window was built.
    CallAfter([frame] { frame->View().ShowStoreNotices(); });
    // A logout, a kill or Ctrl+C in the terminal ends the program as "Konec"
    // does: the settings are saved and no file is left half-written.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, [](int) {
            if (auto* top = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
                top->CloseQuietly();
            else
                wxTheApp->ExitMainLoop();
        });

    static CFluidSynthDriver driver;
    SetMidiDriver(&driver);
    // The synthesizer loads on its own thread; it starts once the window is
    // up, so that it does not compete with the window for the processor.
    if (frame->View().m_settings.nSnakeSound)
        CallAfter([] { driver.StartLoading(); });
    // Sound turned on in the game settings: the next game's first cue is heard.
    frame->SetSoundSwitchedOn([] { driver.StartLoading(); });
    return true;
}

int CGameApp::OnExit()
{
    CloseMidiOutput();
    SetMidiDriver(nullptr);
    SetMessageBoxHandler(nullptr);
    SetHttpClient(nullptr);
    SetUrlOpener(nullptr);
    return wxApp::OnExit();
}

void CGameApp::OnAppAbout(wxCommandEvent&)
{
    CAboutDlg about(nullptr);
    about.ShowModal();
}
