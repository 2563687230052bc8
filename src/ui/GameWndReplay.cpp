// The game window's replays: each finished game handed to the keeper, and a
// replay played back in the window as the game was.
#include "GameWnd.h"

#include "QueryText.h"
#include "ReplayFile.h"
#include "StringTable.h"
#include "VirtualKeys.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

const std::string& Text(int id) { return res::LoadString(id); }

}  // namespace

// A replay goes before a network game, and that before the window's own. A network game with no
// session yet still shows the window's own game.
const CGamePlay& CGameWnd::ShownGame() const
{
    if (m_pReplay)
        return m_pReplay->Session().Game();
    if (m_pNet && m_pNet->Session())
        return m_pNet->Session()->Game();
    return m_session.Game();
}

CGamePlay& CGameWnd::ShownGame()
{
    // Without as_const this would call itself without end.
    return const_cast<CGamePlay&>(std::as_const(*this).ShownGame());
}

// Builds the replay from the window's own session, even when another game is shown.
Replay CGameWnd::FinishedGame()
{
    // Each person's scheme, as 1 + its place in the key map; 0 for none.
    std::array<int, kMaxPlayers> schemes{};
    const std::vector<CKeyBinding>& bindings = m_keyMap.Bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const int player = bindings[i].m_nPlayer;
        // The first binding that names a player wins: with bindings of players 2, 1, 2, player 2
        // gets 1 and player 1 gets 2. The range is tested first, as it guards the index.
        if (player >= 1 && player <= kMaxPlayers && schemes[player - 1] == 0)
            schemes[player - 1] = static_cast<int>(i) + 1;
    }
    Replay replay = RecordReplay(m_session, schemes);
    // Each person's name as the score's submission sends it, so that the
    // table can tell the replay is of the entry's player.
    for (std::string& name : replay.names)
        name = WithoutQueryBreakers(std::move(name));
    return replay;
}

std::string CGameWnd::FinishedGameReplay()
{
    // While a replay is shown, or before the first tick has run, there is no game to hand over and
    // the result is empty.
    if (m_pReplay || m_session.TickCount() == 0)
        return {};
    // The table takes the shortest form only.
    return WriteReplay(ShortestReplay(FinishedGame()));
}

void CGameWnd::KeepFinishedGame()
{
    if (!m_services.keepReplay || m_session.TickCount() == 0)
        return;
    // These names go beside the replay, starting with player 1 at index 0. They stay as the
    // players typed them, while those inside the replay have passed WithoutQueryBreakers.
    std::vector<std::string> names;
    for (int player = 1; player <= std::min(m_game.m_settings.nNumberOfUsers, kMaxPlayers);
         ++player) {
        const CPlayerInfo& info = m_game.Snake(player).playerInfo;
        names.push_back(info.playerType == ComputerPlayer ? Text(res::IDS_COMPUTER) : info.name);
    }
    m_services.keepReplay(FinishedGame(), names);
}

bool CGameWnd::DownloadReplay(const std::string& address, Replay& replay, std::string& error)
{
    IHttpClient* client = m_services.pHttp;
    if (client == nullptr) {
        error = "no HTTP client to fetch " + address;
        return false;
    }
    SetCursorMode(CURSOR_BUSY);
    // The lambda holds its own copies of the pointer and the address.
    const HttpReply reply =
        RunWaiting([client, address] { return client->GetUpTo(address, kMaxReplayBytes); });
    SetCursorMode(CURSOR_ARROW);
    // A reply that broke off counts as not fetched, whatever its status.
    if (!reply.bOpened || !reply.bReadOk) {
        error = address + " could not be fetched";
        return false;
    }
    if (reply.nStatus != 200) {
        error = address + " answered " + std::to_string(reply.nStatus);
        return false;
    }
    return ReadReplay(reply.body, replay, error);
}

bool CGameWnd::PlayReplay(const std::string& path)
{
    if (m_game.m_bRunning)
        return false;
    Replay replay;
    std::string error;
    const bool web = path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
    // The replay shown now, if there is one, is left only after this succeeds.
    if (!(web ? DownloadReplay(path, replay, error) : LoadReplayFile(path, replay, error))) {
        std::fprintf(stderr, "glidex: %s\n", error.c_str());
        wxMessageBox(wxString::FromUTF8(Text(res::IDS_REPLAY_INVALID)), wxTheApp->GetAppName(),
                     wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
        return false;
    }
    // Must come before the status is saved below: it puts the own game's text back into
    // m_strStatus. Otherwise the text of the replay being left would be kept as the own game's.
    LeaveReplay();
    // The window's own game's state text comes back when the replay ends.
    m_strOwnStatus = m_strStatus;
    m_strStatus.clear();
    // Its cues sound as the game's did.
    m_pReplay = std::make_unique<CReplayPlayer>(std::move(replay), PlayServices());
    m_nReplaySpeed = 1;
    m_bReplayPaused = false;
    // The recording holds no names: the persons are numbered.
    CGamePlay& game = m_pReplay->Session().Game();
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.name = res::FormatString(res::IDS_PLAYER_N, player);
    m_pReplay->Start();
    // What Start itself brought about is shown now, not with the first tick's events.
    Show(m_pReplay->Session().TakeEvents());
    UpdateLayout();
    InvalidatePicture();
    SetFocus();
    SetCursorMode(CURSOR_ARROW);
    return true;
}

// Runs one step of the recording. It uses m_pReplay unchecked, so the tick timer may call it only
// while a replay is there.
void CGameWnd::ReplayTick()
{
    std::string error;
    // While this is set, AddChange only collects the changed areas; RefreshChanges then asks for
    // them together, once the flag is down.
    m_bInTick = true;
    const bool ok = m_pReplay->Step(error);
    Show(m_pReplay->Session().TakeEvents());
    m_bInTick = false;
    RefreshChanges();
    if (!ok)
        std::fprintf(stderr, "glidex: the replay stops: %s\n", error.c_str());
    // A failed step ends the playback as the recording's end does, but the replay stays on the
    // screen until it is left.
    if (!ok || m_pReplay->IsDone()) {
        KillTickTimer();
        ShowLink(std::string(), false);
    }
}

void CGameWnd::LeaveReplay()
{
    if (!m_pReplay)
        return;
    // The timer stops before the replay is destroyed, since a later tick would use it.
    KillTickTimer();
    m_holdTimer.Stop();
    m_held.clear();
    // From here ShownGame gives the game beneath, so the layout below is worked out for that
    // game's board.
    m_pReplay.reset();
    m_strStatus = m_strOwnStatus;
    // The window's own game comes back as it was.
    UpdateLayout();
    InvalidatePicture();
}

void CGameWnd::PauseReplay(bool paused)
{
    // A replay at its end can be neither paused nor resumed, as resuming would set the timer going
    // again.
    if (m_pReplay->IsDone())
        return;
    m_bReplayPaused = paused;
    if (paused)
        KillTickTimer();
    else
        SetTickTimer(m_nReplayInterval);
    ShowLink(std::string(), false);
}

void CGameWnd::SetReplaySpeed(int speed)
{
    m_nReplaySpeed = speed;
    // With the timer stopped, by a pause or at the end, only the number is stored, so choosing a
    // speed does not set the replay going. The interval is passed on as it is, with no speed
    // applied here.
    if (m_timer.IsRunning())
        SetTickTimer(m_nReplayInterval);
    ShowLink(std::string(), false);
}

// The end goes before the pause, and the pause before the speed.
std::string CGameWnd::ReplayLabel() const
{
    if (m_pReplay->IsDone())
        return Text(res::IDS_REPLAY_END);
    if (m_bReplayPaused)
        return Text(res::IDS_REPLAY_PAUSED);
    return res::FormatString(res::IDS_REPLAY_RUNNING, m_nReplaySpeed);
}

// Returns true for a key the replay has used; other keys are left to the caller.
bool CGameWnd::HandleReplayKey(int nVirtKey, int ch)
{
    switch (nVirtKey) {
    case VK_F2: LeaveReplay(); return true;
    case VK_F5: PauseReplay(!m_bReplayPaused); return true;
    // The arrows count as used, though they do nothing.
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;  // nobody steers a replay
    default: break;
    }
    // The digit is the speed itself: '4' - '0' gives 4. A '3' is no speed and falls through to
    // false.
    if (ch == '1' || ch == '2' || ch == '4') {
        SetReplaySpeed(ch - '0');
        return true;
    }
    return false;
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

void CGameWnd::OnUpdatePlayReplay(wxUpdateUIEvent& event)
{
    // A replay being shown does not disable the command: PlayReplay leaves it for the one chosen.
    event.Enable(!m_game.m_bRunning && !m_pNet);
}
