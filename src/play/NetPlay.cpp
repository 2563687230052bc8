#include "NetPlay.h"

#include "PlayTexts.h"
#include "StringTable.h"
#include "Translate.h"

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

CNetPlay::CNetPlay(IPlayView& view, std::unique_ptr<CNetGame> net, CGamePlay& own,
                   NetLabelFormat format, std::unique_ptr<IPlay> waiting)
    : m_view(view),
      m_pNet(std::move(net)),
      m_format(std::move(format)),
      m_pWaiting(std::move(waiting)),
      m_own(own)
{
    // The persons of the window's own game play at this machine, in order.
    for (int player = 1; player <= std::min(own.m_settings.nNumberOfUsers, kMaxPlayers); ++player)
        if (own.Snake(player).playerInfo.playerType == PersonPlayer)
            m_persons.push_back(player);
}

CNetPlay::~CNetPlay()
{
    if (!m_bLeft)
        m_pNet->Leave();
}

void CNetPlay::Begin()
{
    m_view.StartTimer(PlayTimer::Service, kNetServiceMs, false);
    m_strLabel = Label();
    m_view.ShowLink(m_strLabel, false);
    m_view.ShowStatus(m_pNet->IsHost() ? res::LoadString(res::IDS_START_HINT)
                                       : T(N_("Odejít ( F2 )")));
}

CGamePlay& CNetPlay::Game()
{
    // Before the first game the window's own game stays in the picture.
    if (CGameSession* session = m_pNet->Session())
        return session->Game();
    return m_own;
}

const CGamePlay& CNetPlay::Game() const
{
    if (const CGameSession* session = m_pNet->Session())
        return session->Game();
    return m_own;
}

void CNetPlay::Leave()
{
    if (m_bLeft)
        return;
    m_view.StopTimer(PlayTimer::Service);
    EndGame();
    m_pNet->Leave();
    m_bLeft = true;
}

void CNetPlay::Steer(int player, int direction)
{
    const auto place = std::find(m_persons.begin(), m_persons.end(), player);
    const std::vector<int> slots = m_pNet->LocalSlots();
    const auto index = static_cast<std::size_t>(place - m_persons.begin());
    if (place != m_persons.end() && index < slots.size() && m_pNet->IsRunning())
        m_pNet->LocalTurn(slots[index], direction);
}

void CNetPlay::StartStop()
{
    // The host starts a game for everyone, and stops one; a guest leaves.
    if (m_pNet->IsHost() && !m_pNet->IsRunning())
        m_pNet->Start();
    else
        m_bEnded = true;
}

void CNetPlay::Tick()
{
    if (m_bEnded)
        return;
    // The tick timer says a tick is due; it runs once its inputs are in.
    m_nDue = std::min(m_nDue + 1, kMostTicksDue);
    RunDueTicks();
}

void CNetPlay::RunDueTicks()
{
    // A level's pause holds the game shown; the network is served meanwhile.
    if (!m_pNet->IsRunning() || m_view.IsHolding())
        return;
    // With no tick due, the agreed game still runs on by what came in,
    // and the game shown follows it.
    const int run = m_pNet->Advance(m_nDue);
    m_nDue = std::max(0, m_nDue - run);
    // A game set back to what every machine agreed on is drawn anew; a
    // game over it came to is told.
    if (m_pNet->TakeRedraw()) {
        if (const CGameSession* shown = m_pNet->Session();
            shown != nullptr && shown->Game().m_eState == GameState::GameOver)
            KeepStatusText(StateText(GameState::GameOver, shown->Game().m_nStatePlayer));
        m_view.RedrawAll();
    }
}

void CNetPlay::TimerFired(PlayTimer timer)
{
    if (timer != PlayTimer::Service || m_bEnded)
        return;
    m_pNet->Service(0);
    HandleEvents();
    if (m_bEnded)
        return;
    RunDueTicks();
    if (m_bWasRunning && !m_pNet->IsRunning())
        EndGame();
    ShowLinks();
}

void CNetPlay::HandleEvents()
{
    for (const NetEvent& event : m_pNet->TakeEvents()) {
        if (!event.strText.empty())
            std::fprintf(stderr, "glidex: network: %s\n", event.strText.c_str());
        switch (event.eKind) {
        case NetEventKind::LobbyChanged: break;
        case NetEventKind::GameStarted: GameStarted(); break;
        case NetEventKind::GameEnded: EndGame(); break;
        case NetEventKind::MachineDropped: {
            std::string name;
            for (const NetMachine& machine : m_pNet->Lobby().machines)
                if (machine.nId == event.nMachine)
                    name = machine.strName;
            // Told in the game shown and in the agreed one, which the game
            // shown is set back to now and then.
            m_view.ShowStatus(res::FillPlaceholders(T(N_("%s odpojen")), {name}));
            break;
        }
        case NetEventKind::HostGone:
            // The game so far is kept, as a finished one is.
            EndGame();
            Quit(T(N_("Hostitel síťové hry se odpojil. Hra končí.")));
            return;
        case NetEventKind::Desync:
            EndGame();
            Quit(T(N_("Hra se na počítačích rozešla a končí. Záznam hry je uložen.")));
            return;
        case NetEventKind::Refused:
            Quit(res::FillPlaceholders(T(N_("Ke hře se nelze připojit: %s")), {event.strText}));
            return;
        }
    }
}

void CNetPlay::Quit(const std::string& message)
{
    // Ended before the message: its box lets the timers fire meanwhile.
    m_bEnded = true;
    m_view.Message(message);
}

void CNetPlay::GameStarted()
{
    m_bWasRunning = true;
    m_nDue = 0;
    CGameSession* session = m_pNet->Session();
    if (session == nullptr)
        return;
    // The persons here play under their own names, the others under their
    // machines' as the lobby shows them.
    CGamePlay& game = session->Game();
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.name = PlayerName(player);
    // The state text of the last game goes, as a Start here clears it.
    m_view.ShowStatus(std::string());
    m_view.LayOut();
    m_view.RedrawAll();
    m_view.TakeFocus();
}

std::string CNetPlay::PlayerName(int slot) const
{
    const std::vector<int> slots = m_pNet->LocalSlots();
    for (std::size_t i = 0; i < slots.size() && i < m_persons.size(); ++i)
        if (slots[i] == slot)
            return m_own.Snake(m_persons[i]).playerInfo.name;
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

void CNetPlay::EndGame()
{
    if (!m_bWasRunning)
        return;
    m_bWasRunning = false;
    m_view.StopTickTimer();
    m_nDue = 0;
    // Every machine keeps the game; the replays are the same bytes.
    const CGameSession* session = m_pNet->Session();
    if (session == nullptr || session->TickCount() == 0)
        return;
    m_view.KeepReplay(m_pNet->RecordedReplay(), KeptNames(session->Game()));
}

std::string CNetPlay::Label() const
{
    std::vector<NetSlotLink> slots;
    const NetLobby& lobby = m_pNet->Lobby();
    for (int slot = 1; slot <= kMaxPlayers; ++slot)
        if (lobby.slots[static_cast<std::size_t>(slot - 1)].nKind == NET_SLOT_PERSON)
            slots.push_back({slot, m_pNet->SlotLink(slot)});
    return m_format ? m_format(m_pNet->IsRunning(), m_pNet->IsHost(), slots) : std::string();
}

void CNetPlay::ShowLinks()
{
    const std::string label = Label();
    if (label == m_strLabel)
        return;
    m_strLabel = label;
    m_view.ShowLink(label, false);
}

void CNetPlay::PreparePicture() { NameComputerPlayers(Game()); }

CNetGame* NetGameOf(IPlay& play)
{
    auto* net = dynamic_cast<CNetPlay*>(&play);
    return net != nullptr ? &net->Net() : nullptr;
}
