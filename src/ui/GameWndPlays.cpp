// The game window's plays: a replay or a network game in place of the
// window's own game, and what the plays ask of the window.
#include "GameWnd.h"

#include "NetLinkLabel.h"
#include "NetPlay.h"
#include "ReplayFile.h"
#include "ReplayPlay.h"
#include "StringTable.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const std::string& Text(int id) { return res::LoadString(id); }

}  // namespace

// The size cap goes with the request, so a longer reply is not taken in whole. Each failure puts a
// text naming the address in error and returns false; a body that came in is judged by ReadReplay
// alone.
bool CGameWnd::DownloadReplay(const std::string& address, Replay& replay, std::string& error)
{
    IHttpClient* client = m_services.pHttp;
    if (client == nullptr) {
        error = "no HTTP client to fetch " + address;
        return false;
    }
    SetCursorMode(CURSOR_BUSY);
    const HttpReply reply =
        RunWaiting([client, address] { return client->GetUpTo(address, kMaxReplayBytes); });
    // The arrow comes back before the reply is looked at, so none of the returns below leaves the
    // busy cursor on.
    SetCursorMode(CURSOR_ARROW);
    if (!reply.bOpened || !reply.bReadOk) {
        error = address + " could not be fetched";
        return false;
    }
    // Only 200 counts: a 404 page would have a body too, but it is reported as "answered 404" and
    // not parsed.
    if (reply.nStatus != 200) {
        error = address + " answered " + std::to_string(reply.nStatus);
        return false;
    }
    return ReadReplay(reply.body, replay, error);
}

// Loads the replay completely before touching the play shown, so an address or file that fails
// leaves the window as it was. It refuses while the window's own game runs.
bool CGameWnd::PlayReplay(const std::string& path)
{
    if (m_game.m_bRunning)
        return false;
    Replay replay;
    std::string error;
    const bool web = path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
    if (!(web ? DownloadReplay(path, replay, error) : LoadReplayFile(path, replay, error))) {
        std::fprintf(stderr, "glidex: %s\n", error.c_str());
        wxMessageBox(wxString::FromUTF8(Text(res::IDS_REPLAY_INVALID)), wxTheApp->GetAppName(),
                     wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
        return false;
    }
    // The play shown now goes first, so that the new one is laid over the play beneath it and not
    // over an older replay.
    EndPlay();
    // Its cues sound as the game's did; the window's own game waits beneath.
    auto play =
        std::make_unique<CReplayPlay>(*this, std::move(replay), PlayServices(), std::move(m_pPlay));
    // The reference is taken before the move, which leaves the local pointer empty.
    CReplayPlay& shown = *play;
    // The play must be in place before Start: what it draws comes back through window methods such
    // as ShowLink and ShowStatus, which use m_pPlay.
    m_pPlay = std::move(play);
    shown.Start();
    UpdateLayout();
    InvalidatePicture();
    SetFocus();
    SetCursorMode(CURSOR_ARROW);
    return true;
}

void CGameWnd::BeginNetGame(std::unique_ptr<CNetGame> net)
{
    if (!net)
        return;
    if (m_game.m_bRunning)
        OnGameStart();  // the window's own game stops
    EndPlay();
    m_local.ClearLink();
    auto play =
        std::make_unique<CNetPlay>(*this, std::move(net), m_game, NetLinkLabel, std::move(m_pPlay));
    CNetPlay& shown = *play;
    m_pPlay = std::move(play);
    // Begin comes after the play is installed, for the same reason as a replay's Start.
    shown.Begin();
}

void CGameWnd::EndPlay()
{
    // A play with nothing waiting beneath it is the bottom one and cannot be ended, so callers may
    // call this at any time.
    std::unique_ptr<IPlay> waiting = m_pPlay->TakeWaiting();
    if (!waiting)
        return;
    // The play leaves while m_pPlay still points to it; the assignment below destroys it. Ticks
    // and holds are stopped in between, so none of them reaches the play that comes back.
    m_pPlay->Leave();
    StopTickTimer();
    EndHold();
    m_pPlay = std::move(waiting);
    // The play beneath comes back as it was.
    UpdateLayout();
    InvalidatePicture();
    ShowLink(LinkText(), false);
}

// Looks only at the snakes in use: with three users set as person, computer, person it gives 2,
// whatever the later snakes are.
int CGameWnd::NetPersonsHere() const
{
    return static_cast<int>(std::count_if(
        m_game.m_snakes.begin(),
        m_game.m_snakes.begin() + std::min(m_game.m_settings.nNumberOfUsers, kMaxPlayers),
        [](const auto& snake) { return snake->playerInfo.playerType == PersonPlayer; }));
}

std::string CGameWnd::FinishedGameReplay() { return m_pPlay->ScoreReplay(); }

void CGameWnd::Message(const std::string& text)
{
    // The screen shows what led to the message.
    RefreshChanges();
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppName(), wxOK | wxICON_WARNING,
                 wxGetTopLevelParent(this));
}

void CGameWnd::KeepReplay(const Replay& replay, const std::vector<std::string>& names)
{
    if (m_services.keepReplay)
        m_services.keepReplay(replay, names);
}

// Gives each player 1 + the place of the first binding that names them, 0 for none. Bindings of
// players 2, 0, 1, 2 give player 1 scheme 3 and player 2 scheme 1; the last binding finds player 2
// already served.
std::array<int, kMaxPlayers> CGameWnd::Schemes() const
{
    std::array<int, kMaxPlayers> schemes{};
    const std::vector<CKeyBinding>& bindings = m_keyMap.Bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const int player = bindings[i].m_nPlayer;
        if (player >= 1 && player <= kMaxPlayers && schemes[player - 1] == 0)
            schemes[player - 1] = static_cast<int>(i) + 1;
    }
    return schemes;
}

void CGameWnd::AskPlayerSettings(int player)
{
    // The profile is saved only if the dialog exists and returns true.
    if (m_dialogs.playerSettings &&
        m_dialogs.playerSettings(PlayerInfo(player), m_keyMap, player)) {
        SaveProfile(player);
        ShowStoreNotices();
    }
}

void CGameWnd::GameStarts()
{
    // Each game's drags start from the corner until the button goes down.
    m_ptLastMouse = {0, 0};
    SetFocus();
}

wxTimer& CGameWnd::TimerOf(PlayTimer timer)
{
    // The cast takes back only the const that as_const added; this window itself is not const.
    return const_cast<wxTimer&>(std::as_const(*this).Timer(timer));
}

const wxTimer& CGameWnd::Timer(PlayTimer timer) const
{
    switch (timer) {
    case PlayTimer::Countdown: return m_countdownTimer;
    case PlayTimer::Record: return m_recordTimer;
    // Leaves the switch for the return below, so that every path returns a timer.
    case PlayTimer::Service: break;
    }
    return m_serviceTimer;
}

void CGameWnd::StartTimer(PlayTimer timer, int ms, bool once)
{
    TimerOf(timer).Start(ms, once ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
}

void CGameWnd::StopTimer(PlayTimer timer) { TimerOf(timer).Stop(); }

void CGameWnd::ShowCountdown(int number)
{
    if (number == m_nCountdown)
        return;
    m_nCountdown = number;
    // OnPaint draws the number over the copied picture, so the old number goes only when the area
    // below it is copied again.
    Refresh(false);
}

void CGameWnd::OnPlayReplay(wxCommandEvent&)
{
    wxFileDialog chooser(
        wxGetTopLevelParent(this), wxString::FromUTF8(Text(res::IDS_REPLAY_CHOOSE)),
        wxString::FromUTF8(m_services.strReplayDir), wxString(),
        wxString::FromUTF8(Text(res::IDS_REPLAY_FILES)), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK)
        PlayReplay(chooser.GetPath().utf8_string());
}

void CGameWnd::OnUpdatePlayReplay(wxUpdateUIEvent& event) { event.Enable(m_pPlay->AllowsReplay()); }
