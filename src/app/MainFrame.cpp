#include "MainFrame.h"

#include "AppIcons.h"
#include "BestScoresDlg.h"
#include "CurlHttpClient.h"
#include "FirstShowSize.h"
#include "ChoosePlayersDlg.h"
#include "GameWnd.h"
#include "GameSettingsDlg.h"
#include "MainMenu.h"
#include "HelpWindow.h"
#include "OptionsDlg.h"
#include "PlayerSettingsDlg.h"
#include "StringTable.h"

#include <algorithm>
#include <vector>

#include <wx/display.h>

#include <glib-object.h>

namespace {

// The standard board is 36 cells wide with column 0 and 23 cells high; its
// strip takes about two cells more above it.
constexpr int kOpeningColumns = 36;
constexpr int kOpeningRows = 25;

}  // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_SET_FOCUS(CMainFrame::OnSetFocus)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_SIZING(CMainFrame::OnSizing)
    EVT_MENU(ID_APP_EXIT, CMainFrame::OnAppExit)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_MENU(ID_VIEW_FULLSCREEN, CMainFrame::OnFullScreen)
    EVT_UPDATE_UI(ID_VIEW_FULLSCREEN, CMainFrame::OnUpdateFullScreen)
    EVT_MENU(ID_SOUND_SWITCH, CMainFrame::OnSoundSwitch)
    EVT_UPDATE_UI(ID_SOUND_SWITCH, CMainFrame::OnUpdateSoundSwitch)
    EVT_MENU(ID_HELP_WINDOW, CMainFrame::OnHelpWindow)
    EVT_MENU(ID_NET_GAME, CMainFrame::OnNetGame)
    EVT_UPDATE_UI(ID_NET_GAME, CMainFrame::OnUpdateNetGame)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(const GameServices& services)
    : m_services(services), m_pView(std::make_unique<CGameWnd>(services))
{
    InstallDialogs();
    m_closeRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseWhenFree(); });
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create()
{
    if (!wxFrame::Create(nullptr, wxID_ANY,
                         wxString::FromUTF8(res::LoadString(res::IDS_MAINFRAME))))
        return false;
    // With its font and colours set once, the frame does not look them up in
    // the theme again for every drawing context made in the program.
    SetFont(GetFont());
    SetForegroundColour(GetForegroundColour());
    SetBackgroundColour(GetBackgroundColour());
    SetMenuBar(CreateMainMenu());
    g_signal_connect_data(GetHandle(), "map-event",
                          reinterpret_cast<GCallback>(&CMainFrame::OnMapEvent), this, nullptr,
                          static_cast<GConnectFlags>(0));
    // Seven pictures of the icon to decode and hand to the window manager:
    // they come once the window is up, not before it shows.
    CallAfter([this] { SetIcons(AppIcons()); });
    if (m_services.pStore)
        m_services.pStore->LoadBroadcastAddress(m_strBroadcastAddress);
    // A comfortable first size, in the middle of the display.
    SetClientSize(InitialClientSize(wxGetClientDisplayRect().GetSize()));
    Centre();
    RestorePlacement();
    if (!m_pView->Create(this, AFX_IDW_PANE_FIRST))
        return false;
    m_pView->NewGame();
    // The window manager keeps the frame at least this large; the sizing
    // rule below does the same where the platform reports a drag.
    SetMinSize(wxSize(kMinFrameWidth, kMinFrameHeight));
    return true;
}

// The game window's settings commands open these dialogs, with no parent
// window of their own: they come up over the active window.
void CMainFrame::InstallDialogs()
{
    GameDialogs dialogs;
    dialogs.gameSettings = [this](int& speed, int& size, int& sound, int& graphics) {
        const int soundBefore = sound;
        CGameSettingsDlg dlg(&speed, &size, &sound, &graphics);
        dlg.ShowModal();
        if (soundBefore == 0 && sound != 0 && m_onSoundOn)
            m_onSoundOn();
    };
    dialogs.choosePlayers = [store =
                                 m_services.pStore](std::span<const std::unique_ptr<CSnake>> snakes,
                                                    CKeyMap& keyMap, int& numberOfUsers) {
        CChoosePlayersDlg dlg(snakes, &keyMap, &numberOfUsers, store);
        dlg.ShowModal();
    };
    dialogs.playerSettings = [](CPlayerInfo& info, CKeyMap& keyMap, int player) {
        CPlayerSettingsDlg dlg(&info, &keyMap, player);
        return dlg.ShowModal() == wxID_OK;
    };
    dialogs.options = [](GameOptions& options, KeyLayout& layout) {
        COptionsDlg dlg(&options, &layout);
        return dlg.ShowModal() == wxID_OK;
    };
    dialogs.bestScores = [this](int playground, const std::vector<std::string>& ownNames) {
        // The workers hold their own client and settings: the dialog may
        // close, and the program end, before they are done.
        const OnlineSettings online = m_pView->Online();
        ScoresSource source = [online](bool today, int size) {
            CCurlHttpClient client({online.nConnectTimeoutMs, online.nRequestTimeoutMs});
            return FetchScores(client, online, today, size);
        };
        const CPersonalBests bests =
            m_services.pBests ? m_services.pBests->Load() : CPersonalBests();
        CBestScoresDlg dlg(this, playground, ownNames, bests, std::move(source));
        dlg.ShowModal();
    };
    m_pView->SetDialogs(std::move(dialogs));
}

void CMainFrame::LimitSizingRect(int side, SizingRect& rect)
{
    EnforceMinimumSize(side, rect, kMinFrameWidth, kMinFrameHeight);
}

wxSize CMainFrame::InitialClientSize(const wxSize& workArea)
{
    const int width = std::max(0, workArea.x) * 3 / 4;
    const int height = std::max(0, workArea.y) * 3 / 4;
    // Whichever side is long for the board's proportions gives way.
    if (width * kOpeningRows > height * kOpeningColumns)
        return wxSize(height * kOpeningColumns / kOpeningRows, height);
    return wxSize(width, width * kOpeningRows / kOpeningColumns);
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && m_pView->GetHandle() &&
        event.GetEventObject() != m_pView.get()) {
        if (m_pView->GetEventHandler()->ProcessEventLocally(event))
            return true;
    }
    return wxFrame::TryBefore(event);
}

void CMainFrame::OnSetFocus(wxFocusEvent&)
{
    if (m_pView->GetHandle())
        m_pView->SetFocus();
}

void CMainFrame::OnSize(wxSizeEvent&)
{
    if (!IsMaximized() && !IsFullScreen() && !IsIconized())
        m_normalRect = GetRect();
    if (!m_pView->GetHandle())
        return;
    // GTK sends the frame a size event again whenever the game window's font
    // is set, which the layout does: only a new size is laid out anew.
    const wxSize client = GetClientSize();
    if (client == m_laidOutSize)
        return;
    m_laidOutSize = client;
    m_pView->SetSize(client);
    m_pView->UpdateLayout();
}

void CMainFrame::OnSizing(wxSizeEvent& event)
{
    // The frame's rectangle while an edge is dragged; the platform does not
    // say which edge, so the bottom right one is taken as moving.
    const wxRect proposed = event.GetRect();
    SizingRect rect{proposed.GetLeft(), proposed.GetTop(), proposed.GetRight() + 1,
                    proposed.GetBottom() + 1};
    LimitSizingRect(WMSZ_BOTTOMRIGHT, rect);
    event.SetRect(wxRect(wxPoint(rect.left, rect.top), wxPoint(rect.right - 1, rect.bottom - 1)));
    event.Skip();
}

void CMainFrame::OnAppExit(wxCommandEvent&) { Close(); }

void CMainFrame::CloseQuietly()
{
    m_bQuietClose = true;
    // What has been set is saved at once, whatever keeps the frame a while.
    if (m_pView->GetHandle())
        m_pView->SaveSettings();
    CloseWhenFree();
}

void CMainFrame::CloseWhenFree()
{
    // A dialog's or a message box's caller runs beneath it, and so does the
    // wait for a score on its way to the table: the frame goes when they
    // have ended. The dialogs are told "Cancel" (again, in case a caller
    // opened another).
    m_openDialogs.CancelAll();
    if (m_pView->IsFetching() || m_openDialogs.Any()) {
        m_closeRetry.StartOnce(100);
        return;
    }
    // Through the event loop, which then also deletes the frame (a signal
    // is handled outside of any event, so nothing else would wake it).
    CallAfter([this] { Close(); });
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // The settings are saved before the window goes, while the player can
    // still be told that they could not be; the window's own save at its
    // end then finds nothing changed.
    SavePlacement();
    if (m_pView->GetHandle()) {
        m_pView->SaveSettings();
        if (!m_bQuietClose)
            m_pView->ShowStoreNotices();
    }
    event.Skip();  // the frame is destroyed
}

void CMainFrame::RestorePlacement()
{
    m_normalRect = GetRect();
    WindowPlacement placement;
    if (m_services.pStore)
        m_services.pStore->LoadPlacement(placement);
    if (!placement.bValid)
        return;
    std::vector<SizingRect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetClientArea();
        screens.push_back(
            {area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1});
    }
    const wxRect primaryArea = wxDisplay(0u).GetClientArea();
    const SizingRect primary{primaryArea.GetLeft(), primaryArea.GetTop(),
                             primaryArea.GetRight() + 1, primaryArea.GetBottom() + 1};
    const SizingRect stored{placement.nX, placement.nY, placement.nX + placement.nWidth,
                            placement.nY + placement.nHeight};
    const SizingRect placed =
        PlaceOnScreens(stored, screens.data(), static_cast<int>(screens.size()), primary);
    SetSize(placed.left, placed.top, std::max(placed.right - placed.left, kMinFrameWidth),
            std::max(placed.bottom - placed.top, kMinFrameHeight));
    m_normalRect = GetRect();
    // A window manager places a frame that is not yet on the screen as it
    // sees fit: the position is given again once it is there.
    m_ptRestored = wxPoint(placed.left, placed.top);
    m_bMoveWhenMapped = true;
    if (placement.bMaximized)
        Maximize();
    m_bStartFullScreen = placement.bFullScreen;
}

int CMainFrame::OnMapEvent(void* /*widget*/, void* /*event*/, void* frame)
{
    auto* self = static_cast<CMainFrame*>(frame);
    if (self->m_bMoveWhenMapped)
        self->CallAfter([self] { self->OnFirstMapped(); });
    return FALSE;  // the toolkit handles the event as well
}

void CMainFrame::OnFirstMapped()
{
    if (!m_bMoveWhenMapped)
        return;
    m_bMoveWhenMapped = false;
    if (IsMaximized() || IsFullScreen() || GetPosition() == m_ptRestored)
        return;
    Move(m_ptRestored);
    m_normalRect = GetRect();
}

bool CMainFrame::Show(bool show)
{
    if (show)
        AllocateRequestedSize(*this);
    return wxFrame::Show(show);
}

void CMainFrame::RestoreFullScreen()
{
    if (m_bStartFullScreen)
        ShowFullScreen(true);
}

void CMainFrame::SavePlacement()
{
    if (!m_services.pStore)
        return;
    const wxRect rect = IsMaximized() || IsFullScreen() ? m_normalRect : GetRect();
    WindowPlacement placement;
    placement.bValid = rect.width > 0 && rect.height > 0;
    placement.nX = rect.x;
    placement.nY = rect.y;
    placement.nWidth = rect.width;
    placement.nHeight = rect.height;
    placement.bMaximized = IsMaximized();
    placement.bFullScreen = IsFullScreen();
    m_services.pStore->SavePlacement(placement);
}

void CMainFrame::OnFullScreen(wxCommandEvent&) { ShowFullScreen(!IsFullScreen()); }

void CMainFrame::OnUpdateFullScreen(wxUpdateUIEvent& event) { event.Check(IsFullScreen()); }

void CMainFrame::OnSoundSwitch(wxCommandEvent&)
{
    // As the game settings dialog does: the sound setting for this run and
    // the next, the synthesizer loading when it comes on.
    int& sound = m_pView->Settings().nSnakeSound;
    sound = sound ? 0 : 1;
    if (sound && m_onSoundOn)
        m_onSoundOn();
}

void CMainFrame::OnUpdateSoundSwitch(wxUpdateUIEvent& event)
{
    event.Check(m_pView->Game().m_settings.nSnakeSound != 0);
}

void CMainFrame::OnHelpWindow(wxCommandEvent&)
{
    ShowHelpWindow(this, m_pView->KeyMap(), m_pView->Options());
}
