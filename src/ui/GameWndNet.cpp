// The game window in a network game (NetGame.h): it shows the network
// game's session as it shows a replay, hands its persons' turns to the
// network, runs the ticks whose inputs are in, and tells what the network
// does: machines dropped, the host gone, games that went apart.
#include "GameWnd.h"

#include "NetLinkLabel.h"
#include "StringTable.h"
#include "Translate.h"
#include "VirtualKeys.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdio>

namespace {

// How often the network is served: its messages and the ticks whose
// inputs have come in.
constexpr int kNetServiceMs = 5;
// The timer's ticks kept while their inputs are late: a stall is not made
// up by a rush afterwards.
constexpr int kMostTicksDue = 2;

std::string T(const char* czech) { return res::Translate(czech); }

}  // namespace

void CGameWnd::BeginNetGame(std::unique_ptr<CNetGame> net)
{
    if (!net)
        return;
    if (m_game.m_bRunning)
        OnGameStart();  // the window's own game stops
    LeaveReplay();
    LeaveNetGame();
    m_pNet = std::move(net);
    m_nNetDue = 0;
    m_bNetWasRunning = false;
    // The persons of this window's own game play at this machine, in order.
    m_netPersons.clear();
    for (int player = 1; player <= std::min(m_game.m_settings.nNumberOfUsers, kMaxPlayers);
         ++player)
        if (m_game.Snake(player).playerInfo.playerType == PersonPlayer)
            m_netPersons.push_back(player);
    m_netTimer.Start(kNetServiceMs);
    ClearLink();
    ShowLink(NetLabel(), false);
    // Until the first game the strip tells what F2 does here: the host
    // starts, a guest leaves.
    m_strOwnStatus = m_strStatus;
    ShowStatus(m_pNet->IsHost() ? res::LoadString(res::IDS_START_HINT) : T(N_("Odejít ( F2 )")));
}

void CGameWnd::LeaveNetGame()
{
    if (!m_pNet)
        return;
    m_netTimer.Stop();
    KillTickTimer();
    m_holdTimer.Stop();
    m_held.clear();
    EndNetGame();  // a game on is kept as far as it went
    m_pNet->Leave();
    m_pNet.reset();
    m_nNetDue = 0;
    // The window's own game comes back as it was.
    m_strStatus = m_strOwnStatus;
    UpdateLayout();
    InvalidatePicture();
    ShowLink(LinkText(), false);
}

int CGameWnd::NetPersonsHere() const
{
    return static_cast<int>(std::count_if(
        m_game.m_snakes.begin(),
        m_game.m_snakes.begin() + std::min(m_game.m_settings.nNumberOfUsers, kMaxPlayers),
        [](const auto& snake) { return snake->playerInfo.playerType == PersonPlayer; }));
}

bool CGameWnd::SteerNet(int player, int direction)
{
    if (!m_pNet)
        return false;
    const auto place = std::find(m_netPersons.begin(), m_netPersons.end(), player);
    const std::vector<int> slots = m_pNet->LocalSlots();
    const auto index = static_cast<std::size_t>(place - m_netPersons.begin());
    if (place != m_netPersons.end() && index < slots.size() && m_pNet->IsRunning())
        m_pNet->LocalTurn(slots[index], direction);
    return true;
}

bool CGameWnd::HandleNetKey(int nVirtKey)
{
    switch (nVirtKey) {
    case VK_F2:
        // The host starts a game for everyone, and stops one; a guest
        // leaves.
        if (m_pNet->IsHost() && !m_pNet->IsRunning())
            m_pNet->Start();
        else
            LeaveNetGame();
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: SteerBy(INPUT_VKEY, nVirtKey); return true;
    default: return nVirtKey == VK_F5;  // a network game does not pause
    }
}

void CGameWnd::NetTick()
{
    // The tick timer says a tick is due; it runs once its inputs are in.
    m_nNetDue = std::min(m_nNetDue + 1, kMostTicksDue);
    RunDueNetTicks();
}

void CGameWnd::RunDueNetTicks()
{
    // A level's pause holds the game shown; the network is served meanwhile.
    if (!m_pNet || !m_pNet->IsRunning() || IsHolding())
        return;
    // With no tick due, the agreed game still runs on by what came in,
    // and the game shown follows it.
    m_bInTick = true;
    const int run = m_pNet->Advance(m_nNetDue);
    m_bInTick = false;
    m_nNetDue = std::max(0, m_nNetDue - run);
    // A game set back to what every machine agreed on is drawn anew; a
    // game over it came to is told.
    if (m_pNet->TakeRedraw()) {
        if (const CGameSession* shown = m_pNet->Session();
            shown != nullptr && shown->Game().m_eState == GameState::GameOver)
            m_strStatus = StateText(GameState::GameOver, shown->Game().m_nStatePlayer);
        InvalidatePicture();
    } else if (run > 0) {
        RefreshChanges();
    }
}

void CGameWnd::OnNetTimer(wxTimerEvent&)
{
    if (!m_pNet)
        return;
    m_pNet->Service(0);
    HandleNetEvents();
    if (!m_pNet)
        return;
    RunDueNetTicks();
    if (m_pNet && m_bNetWasRunning && !m_pNet->IsRunning())
        EndNetGame();
    if (m_pNet)
        ShowNetLinks();
}

void CGameWnd::HandleNetEvents()
{
    for (const NetEvent& event : m_pNet->TakeEvents()) {
        if (!event.strText.empty())
            std::fprintf(stderr, "glidex: network: %s\n", event.strText.c_str());
        switch (event.eKind) {
        case NetEventKind::LobbyChanged: break;
        case NetEventKind::GameStarted: NetGameStarted(); break;
        case NetEventKind::GameEnded: EndNetGame(); break;
        case NetEventKind::MachineDropped: {
            std::string name;
            for (const NetMachine& machine : m_pNet->Lobby().machines)
                if (machine.nId == event.nMachine)
                    name = machine.strName;
            // Told in the game shown and in the agreed one, which the game
            // shown is set back to now and then.
            ShowStatus(res::FillPlaceholders(T(N_("%s odpojen")), {name}));
            break;
        }
        case NetEventKind::HostGone:
            // The game so far is kept, as a finished one is.
            EndNetGame();
            NetMessage(T(N_("Hostitel síťové hry se odpojil. Hra končí.")));
            LeaveNetGame();
            return;
        case NetEventKind::Desync:
            EndNetGame();
            NetMessage(T(N_("Hra se na počítačích rozešla a končí. Záznam hry je uložen.")));
            LeaveNetGame();
            return;
        case NetEventKind::Refused:
            NetMessage(
                res::FillPlaceholders(T(N_("Ke hře se nelze připojit: %s")), {event.strText}));
            LeaveNetGame();
            return;
        }
    }
}

void CGameWnd::NetGameStarted()
{
    m_bNetWasRunning = true;
    m_nNetDue = 0;
    CGameSession* session = m_pNet->Session();
    if (session == nullptr)
        return;
    // The persons here play under their own names, the others under their
    // machines' as the lobby shows them.
    CGamePlay& game = session->Game();
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.name = NetPlayerName(player);
    // The state text of the last game goes, as a Start here clears it.
    ShowStatus(std::string());
    UpdateLayout();
    InvalidatePicture();
    SetFocus();
}

std::string CGameWnd::NetPlayerName(int slot) const
{
    const std::vector<int> slots = m_pNet->LocalSlots();
    for (std::size_t i = 0; i < slots.size() && i < m_netPersons.size(); ++i)
        if (slots[i] == slot)
            return m_game.Snake(m_netPersons[i]).playerInfo.name;
    const NetLobby& lobby = m_pNet->Lobby();
    const NetSlot& entry = lobby.slots[static_cast<std::size_t>(slot - 1)];
    if (entry.nKind == NET_SLOT_PERSON)
        for (const NetMachine& machine : lobby.machines)
            if (machine.nId == entry.nMachine && !machine.strName.empty())
                return entry.nLocalPerson > 1
                           ? machine.strName + " (" + std::to_string(entry.nLocalPerson) + ")"
                           : machine.strName;
    return res::FormatString(res::IDS_PLAYER_N, slot);
}

void CGameWnd::EndNetGame()
{
    if (!m_bNetWasRunning)
        return;
    m_bNetWasRunning = false;
    KillTickTimer();
    m_nNetDue = 0;
    KeepNetGame();
}

void CGameWnd::KeepNetGame()
{
    // Every machine keeps the game; the replays are the same bytes.
    if (!m_services.keepReplay || m_pNet->Session() == nullptr ||
        m_pNet->Session()->TickCount() == 0)
        return;
    const CGamePlay& game = m_pNet->Session()->Game();
    std::vector<std::string> names;
    for (int player = 1; player <= std::min(game.m_settings.nNumberOfUsers, kMaxPlayers); ++player)
        names.push_back(game.Snake(player).playerInfo.playerType == ComputerPlayer
                            ? res::LoadString(res::IDS_COMPUTER)
                            : game.Snake(player).playerInfo.name);
    m_services.keepReplay(m_pNet->RecordedReplay(), names);
}

std::string CGameWnd::NetLabel() const
{
    if (!m_pNet)
        return {};
    std::vector<NetSlotLink> slots;
    const NetLobby& lobby = m_pNet->Lobby();
    for (int slot = 1; slot <= kMaxPlayers; ++slot)
        if (lobby.slots[static_cast<std::size_t>(slot - 1)].nKind == NET_SLOT_PERSON)
            slots.push_back({slot, m_pNet->SlotLink(slot)});
    return NetLinkLabel(m_pNet->IsRunning(), m_pNet->IsHost(), slots);
}

void CGameWnd::ShowNetLinks()
{
    const std::string label = NetLabel();
    if (label == m_strNetLabel)
        return;
    m_strNetLabel = label;
    ShowLink(std::string(), false);
    ShowLink(label, false);
}

void CGameWnd::NetMessage(const std::string& text)
{
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppName(), wxOK | wxICON_WARNING,
                 wxGetTopLevelParent(this));
}
