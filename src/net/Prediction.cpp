/*
 * Runs the shown game ahead of the agreed one and corrects it when the two part. Run advances one
 * tick, from the agreed frame if that is in, else from guessed turns first tried on a second
 * session; Tick notes the resulting hash in m_predicted. Follow drops the entries whose hashes
 * match and otherwise has TakeOver copy the agreed play and run the later ticks again. The first
 * entry of m_predicted belongs to tick m_nNext minus its size, which Follow and TakeOver rely on.
 * Until Begin has created the sessions, Run and Follow do nothing.
 */
#include "Prediction.h"

#include <algorithm>
#include <utility>

CPrediction::CPrediction(IGameView& display, SnakeServices services)
    : m_display(display), m_services(std::move(services))
{}

CPrediction::~CPrediction() = default;

void CPrediction::Begin(const NetMessage& start, const std::vector<int>& localSlots)
{
    for (int slot = 1; slot <= kMaxPlayers; ++slot)
        m_others[static_cast<std::size_t>(slot - 1)] =
            start.types[static_cast<std::size_t>(slot - 1)] == PersonPlayer &&
            std::find(localSlots.begin(), localSlots.end(), slot) == localSlots.end();
    // The sessions are created once and set up anew for each game. Their clock callbacks read
    // members, so setting the member sets the session's time.
    if (!m_pSession)
        m_pSession = std::make_unique<CGameSession>(
            [this] { return static_cast<std::time_t>(m_nClock); }, m_services);
    CLockstep::SetUp(*m_pSession, start, m_nClock);
    // The trial has a clock of its own, so trying a tick leaves m_nClock alone, and it is not
    // given m_services. It is never started here: WouldEnd copies the play in before each try.
    if (!m_pTrial)
        m_pTrial = std::make_unique<CGameSession>(
            [this] { return static_cast<std::time_t>(m_nTrialClock); });
    CLockstep::SetUp(*m_pTrial, start, m_nTrialClock);
    m_nNext = 0;
    m_bStopped = false;
    m_predicted.clear();
    m_pSession->Apply({GameInput::Kind::Start});
    Show();
}

void CPrediction::Stop()
{
    if (IsRunning()) {
        m_pSession->Apply({GameInput::Kind::Stop});
        Show();
    }
    // Stays set until the next Begin, so a later Follow cannot bring the stopped game back.
    m_bStopped = true;
}

void CPrediction::Show()
{
    if (!m_bQuiet && !m_pSession->Events().empty())
        m_display.Show(m_pSession->Events());
    // Cleared even while quiet, or the events of ticks run again would come out with the next tick
    // shown.
    m_pSession->ClearEvents();
}

bool CPrediction::IsRunning() const
{
    return m_pSession && !m_bStopped && m_pSession->Game().m_bRunning;
}

bool CPrediction::Run(const CLockstep& agreed, const std::vector<NetTurn>& own)
{
    if (!IsRunning())
        return false;
    const std::vector<NetFrame>& frames = agreed.Frames();
    if (m_nNext < frames.size()) {
        // Known already: nothing to predict.
        const NetFrame& frame = frames[m_nNext];
        if (frame.bStop)
            return false;
        Tick(frame.turns, frame.nClock, frame.turns, frame.nHandovers);
    } else {
        // The clock reads as the host's last reading; the others' persons
        // turn only to save their snakes.
        const std::int64_t clock = frames.empty() ? m_nClock : frames.back().nClock;
        const std::vector<NetTurn> turns = Guess(own);
        // The shown game and m_nNext are untouched at this point, so the caller can keep its turns
        // and ask for the same tick again.
        if (WouldEnd(turns, clock))
            return false;
        Tick(turns, clock, own);
    }
    return true;
}

bool CPrediction::WouldEnd(const std::vector<NetTurn>& turns, std::int64_t clock)
{
    m_pTrial->CopyPlayFrom(*m_pSession);
    for (const NetTurn& turn : turns)
        m_pTrial->Apply({GameInput::Kind::Turn, 0, turn.nSlot, turn.nDirection});
    m_nTrialClock = clock;
    m_pTrial->Tick();
    m_pTrial->ClearEvents();
    return !m_pTrial->Game().m_bRunning;
}

void CPrediction::Tick(const std::vector<NetTurn>& turns, std::int64_t clock,
                       const std::vector<NetTurn>& own, std::uint8_t handovers)
{
    // The frame's own clock and delay are only fillers here: the time goes in through m_nClock,
    // set before the session ticks.
    CLockstep::ApplyFrame(*m_pSession, {0, 1, false, handovers, turns});
    m_nClock = clock;
    m_pSession->Tick();
    Show();
    // Only this machine's turns are kept, not the guessed ones, because TakeOver guesses afresh
    // from the corrected state.
    m_predicted.push_back({own, clock, m_pSession->StateHash()});
    ++m_nNext;
}

std::vector<NetTurn> CPrediction::Guess(const std::vector<NetTurn>& own)
{
    // A person elsewhere whose snake runs into something next tick turns
    // at the last moment, to the side with more room: players do.
    std::vector<NetTurn> turns = own;
    CGamePlay& game = m_pSession->Game();
    const CBoard& board = game.Board();
    // Counts the free cells ahead of a position, at most kGuessLook; 0 means the very next step is
    // blocked.
    const auto freeRun = [&board](int x, int y, int direction) {
        int run = 0;
        while (run < kGuessLook && Step(x, y, direction) && board.IsFreeInside(x, y))
            ++run;
        return run;
    };
    for (int slot = 1; slot <= std::min(game.m_settings.nNumberOfUsers, kMaxPlayers); ++slot) {
        CSnake& snake = game.Snake(slot);
        int x = 0;
        int y = 0;
        CBoardCell head;
        // A snake handed over to the computer rule steers itself.
        if (!m_others[static_cast<std::size_t>(slot - 1)] || snake.playerInfo.alive != 1 ||
            snake.playerInfo.playerType != PersonPlayer || !snake.GetHead(x, y, head))
            continue;
        const int heading = snake.playerInfo.direction;
        if (freeRun(x, y, heading) > 0)
            continue;
        int best = -1;
        int bestRun = 0;
        for (int direction = DirLeft; direction <= DirDown; ++direction) {
            if (direction == heading || direction == Opposite(heading))
                continue;
            // Starting from 0, a blocked side is never chosen, and with both sides blocked no turn
            // is added. Runs of 3 and 7 pick the 7; equal runs keep the direction tried first.
            if (const int run = freeRun(x, y, direction); run > bestRun) {
                best = direction;
                bestRun = run;
            }
        }
        if (best >= 0)
            turns.push_back({static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(best)});
    }
    return turns;
}

bool CPrediction::Follow(const CLockstep& agreed)
{
    if (!m_pSession || !agreed.HasGame() || m_bStopped)
        return false;
    const std::vector<std::uint64_t>& hashes = agreed.TickHashes();
    const std::uint32_t agreedNext = agreed.NextTick();
    bool bDiffers = false;
    // With m_nNext 10, four entries and agreedNext 8, ticks 6 and 7 are compared and 8 and 9 stay.
    // A differing entry is left in the queue, so TakeOver can still work out the ticks from its
    // size.
    for (auto first = static_cast<std::uint32_t>(m_nNext - m_predicted.size());
         !m_predicted.empty() && first < agreedNext; ++first) {
        if (m_predicted.front().nHash != hashes[first]) {
            bDiffers = true;
            break;
        }
        m_predicted.pop_front();
    }
    // The ticks that ended the agreed game, which the game shown waited
    // for rather than predict them, run here as agreed: drawn and heard.
    if (!bDiffers && m_predicted.empty() && !agreed.IsRunning() && IsRunning() &&
        agreedNext <= m_nNext + static_cast<std::uint32_t>(agreed.Delay()) + 1)
        bDiffers = !RunAgreedEnd(agreed);
    // An agreed game that is over (stopped before a tick, or out of
    // snakes) is shown as it ended; one far ahead (a spectator that came
    // late) is shown as it is now, not run through at the timer's pace.
    if (!agreed.IsRunning() && (m_nNext != agreedNext || IsRunning()))
        bDiffers = true;
    // With m_nNext 10 and a delay of 3, an agreed game at 14 is still caught up tick by tick; at
    // 15 the shown game jumps to it.
    if (agreedNext > m_nNext + static_cast<std::uint32_t>(agreed.Delay()) + 1)
        bDiffers = true;
    if (!bDiffers)
        return false;
    TakeOver(agreed);
    return true;
}

bool CPrediction::RunAgreedEnd(const CLockstep& agreed)
{
    const std::vector<NetFrame>& frames = agreed.Frames();
    while (IsRunning() && m_nNext < agreed.NextTick() && m_nNext < frames.size() &&
           !frames[m_nNext].bStop)
        Tick(frames[m_nNext].turns, frames[m_nNext].nClock, frames[m_nNext].turns);
    m_predicted.clear();
    // The hash at index i is the state after tick i, so the state after m_nNext ticks is found one
    // below; after no ticks there is nothing to compare.
    return m_nNext == 0 || m_pSession->StateHash() == agreed.TickHashes()[m_nNext - 1];
}

void CPrediction::TakeOver(const CLockstep& agreed)
{
    ++m_nRollbacks;
    CGamePlay& game = m_pSession->Game();
    // Running state and interval are read before the copy overwrites them; the timer events at the
    // end depend on what changed.
    const bool bWasRunning = IsRunning();
    const int wasInterval = game.m_nCurInterval;
    // The ticks predicted beyond the agreed game run again from its state.
    const std::uint32_t agreedNext = agreed.NextTick();
    std::vector<Predicted> again;
    // Entries below agreedNext are already part of the copied play. With ticks 6 to 9 predicted
    // and agreedNext 8, only 8 and 9 run again.
    for (std::uint32_t tick = m_nNext - static_cast<std::uint32_t>(m_predicted.size());
         const Predicted& predicted : m_predicted) {
        if (tick++ >= agreedNext)
            again.push_back(predicted);
    }
    m_predicted.clear();
    m_pSession->ClearEvents();
    m_pSession->CopyPlayFrom(*agreed.Session());
    m_nNext = agreedNext;
    m_bQuiet = true;
    // The sound setting is 0 only during the rerun and is put back afterwards.
    const int sound = std::exchange(game.m_settings.nSnakeSound, 0);
    const std::vector<NetFrame>& frames = agreed.Frames();
    for (const Predicted& predicted : again) {
        // The corrected play can end sooner than predicted; the remaining entries are then dropped
        // and m_nNext stays at the end reached.
        if (!game.m_bRunning)
            break;
        // Tick fills m_predicted again with the new hashes, so these ticks are compared in turn by
        // a later Follow.
        Tick(Guess(predicted.own), frames.empty() ? predicted.nClock : frames.back().nClock,
             predicted.own);
    }
    game.m_settings.nSnakeSound = sound;
    m_bQuiet = false;
    // The display's timer follows the game shown.
    if (IsRunning() && (!bWasRunning || game.m_nCurInterval != wasInterval))
        m_display.Show({GameEvent::Of(GameEvent::Kind::Timer, 0, game.m_nCurInterval)});
    else if (!IsRunning() && bWasRunning)
        m_display.Show({GameEvent::Of(GameEvent::Kind::KillTimer, 0)});
}
