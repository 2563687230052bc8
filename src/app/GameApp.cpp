#include "GameApp.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "CommandLine.h"
#include "CurlHttpClient.h"
#include "DialogsAbove.h"
#include "GameWnd.h"
#include "Gamepads.h"
#include "Language.h"
#include "MainFrame.h"
#include "MidiOutput.h"
#include "ReplayFolder.h"
#include "BestsFile.h"
#include "OnlineSettings.h"
#include "SettingsFile.h"
#include "Version.h"
#include "XdgUrlOpener.h"

#include "FluidSynthMidi.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <glib.h>

#include <csignal>
#include <ctime>
#include <cstdio>

namespace {

#ifdef NDEBUG
void AssertToStderr(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    std::fprintf(stderr, "%s:%d: %s: assert \"%s\" failed: %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
}
#endif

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

CGameApp::CGameApp(CCommandLineResult commandLine) : m_commandLine(std::move(commandLine))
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
// by now, even when the program ends without closing it: the services it
// used can go.
CGameApp::~CGameApp() = default;

bool CGameApp::OnInit()
{
    // The toolkit's own texts (a validator's message, say) in the language
    // of the game's; without a catalog of that language they stay English.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    // In the "C" locale there is no catalog to look for: looking lists
    // every language the system has, which costs a start a few milliseconds.
    if (const std::string language = DesktopLanguage(); !language.empty()) {
        translations->SetLanguage(wxString::FromUTF8(language));
        translations->AddStdCatalog();
    }

    // Every dialog comes up above the game's window.
    m_pDialogsAbove = std::make_unique<CDialogsAbove>();
    m_pDialogsAbove->Register();

    // The game window reads the settings file while the frame builds it.
    m_pStore = std::make_unique<CSettingsFile>();
    // The top-score request and the browser for the web commands and links.
    m_pHttp = std::make_unique<CCurlHttpClient>();
    m_pOpener = std::make_unique<CXdgUrlOpener>();
    // The sound cues' synthesizer, loaded when first needed.
    m_pSynth = std::make_unique<CFluidSynthDriver>();
    m_pCues = std::make_unique<CCueOutput>(m_pSynth.get());

    // Every finished game goes to the replay folder, written on its own thread.
    m_pReplays = std::make_unique<CReplayFolder>(CReplayFolder::DefaultDir());
    GameServices services;
    services.pStore = m_pStore.get();
    services.pCueOutput = m_pCues.get();
    services.pHttp = m_pHttp.get();
    services.pOpener = m_pOpener.get();
    services.strReplayDir = m_pReplays->Dir();
    m_pBests = std::make_unique<CBestsFile>(CBestsFile::DefaultPath());
    services.pBests = m_pBests.get();
    if (!m_pReplays->Dir().empty())
        services.keepReplay = [replays = m_pReplays.get()](const Replay& replay,
                                                           const std::vector<std::string>& names) {
            replays->SaveInBackground(WriteReplay(replay),
                                      CReplayFolder::FileName(std::time(nullptr),
                                                              replay.settings.nPlaygroundSize,
                                                              names));
        };

    CMainFrame* frame = new CMainFrame(services);
    SetTopWindow(frame);
    frame->Create();
    // A table given on the command line (./run's own, when another program
    // holds the usual port) stands for this run only.
    const CCommandLineResult& commandLine = m_commandLine;
    if (!commandLine.strTableAddress.empty())
        frame->View().UseTableForThisRun(commandLine.strTableAddress);
    // The request's waits are settings, read with the window's others.
    const OnlineSettings& online = frame->View().Online();
    m_pHttp->SetTimeouts({online.nConnectTimeoutMs, online.nRequestTimeoutMs});

    frame->Show();
    frame->RestoreFullScreen();
    frame->Update();
    frame->View().SetFocus();
    // The gamepads: SDL's thread reports them, the window acts here. SDL
    // starts once the window is up.
    m_pPads = std::make_unique<CGamepads>([](const GamepadEvent& pad) {
        wxTheApp->CallAfter([pad] {
            auto* top = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
            if (top == nullptr)
                return;
            switch (pad.eKind) {
            case GamepadEvent::Kind::Direction:
                top->View().PadDirection(pad.nSlot, pad.nDirection);
                break;
            case GamepadEvent::Kind::Start: top->View().PadStart(); break;
            case GamepadEvent::Kind::Disconnected: top->View().PadUnplugged(pad.nSlot); break;
            case GamepadEvent::Kind::Connected: top->View().PadPlugged(pad.nSlot); break;
            }
        });
    });
    CallAfter([this] { m_pPads->Start(); });
    // A replay named on the command line plays at once.
    if (!commandLine.strReplayFile.empty())
        CallAfter([frame, file = commandLine.strReplayFile] { frame->View().PlayReplay(file); });
    // A network game named on the command line opens its lobby.
    if (!commandLine.strHost.empty())
        CallAfter([frame, address = commandLine.strHost] { frame->HostNetGame(address); });
    else if (!commandLine.strJoin.empty())
        CallAfter([frame, address = commandLine.strJoin] { frame->JoinNetGame(address); });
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

    // The synthesizer loads on its own thread; it starts once the window is
    // up, so that it does not compete with the window for the processor.
    CFluidSynthDriver* synth = m_pSynth.get();
    if (frame->View().Game().m_settings.nSnakeSound)
        CallAfter([synth] { synth->StartLoading(); });
    // Sound turned on in the game settings: the next game's first cue is heard.
    frame->SetSoundSwitchedOn([synth] { synth->StartLoading(); });
    return true;
}

int CGameApp::OnExit()
{
    // No pad's report comes after the windows are gone.
    if (m_pPads)
        m_pPads->Stop();
    // The output goes before its synthesizer.
    if (m_pCues)
        m_pCues->Close();
    if (m_pDialogsAbove)
        m_pDialogsAbove->Unregister();
    return wxApp::OnExit();
}

void CGameApp::OnAppAbout(wxCommandEvent&)
{
    auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow());
    const OnlineSettings online = frame ? frame->View().Online() : OnlineSettings();
    CAboutDlg about(nullptr, online, m_pOpener.get());
    about.ShowModal();
}
