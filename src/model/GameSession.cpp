/*
 * Turns inputs and ticks into play, and keeps the record a replay is made from. Apply stamps an
 * input with the current tick count, drops it where it does not fit the game's state, and records
 * it if it can matter to the running game. Tick runs the game, whose questions about the time come
 * back through ReadClock. The record, the tick count and the pause mark describe one game, so a
 * start resets them and CopyPlayFrom takes them over together.
 */
#include "GameSession.h"

#include <algorithm>
#include <utility>

namespace {

// FNV-1a over the state's numbers, eight bytes each.
class CStateHash {
public:
    // Feeds the low byte first by shifting, so the machine's byte order does not matter: 258 goes
    // in as 2, 1 and six zeros. The unsigned cast gives negative values defined bits, and the
    // product wraps at 64 bits.
    void Add(std::int64_t value)
    {
        auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            m_nHash ^= bits & 0xFF;
            m_nHash *= 0x100000001B3ULL;
            bits >>= 8;
        }
    }
    std::uint64_t Value() const { return m_nHash; }

private:
    std::uint64_t m_nHash = 0xCBF29CE484222325ULL;
};

}  // namespace

// The game gets ReadClock in place of the clock itself, so its readings are shared within a tick
// and recorded. The lambda holds this session's address.
CGameSession::CGameSession(std::function<std::time_t()> clock, SnakeServices services)
    : m_clock(std::move(clock)),
      m_game(
          m_board, m_random, [this] { return ReadClock(); }, std::move(services))
{}

void CGameSession::Apply(GameInput input)
{
    input.nTick = m_nTick;
    switch (input.eKind) {
    case GameInput::Kind::Start:
        // The count goes back to 0 before the input is recorded, so a start carries tick 0 and not
        // the last game's count.
        m_nTick = 0;
        input.nTick = 0;
        m_inputs.clear();
        m_clockChanges.clear();
        // Taken before NewGame, so a replay can repeat the setup from the same random state.
        m_nStartRandom = m_random.State();
        m_tNow = m_clock();
        m_nStartTime = m_tNow;
        for (int player = 1; player <= kMaxPlayers; ++player)
            m_startTypes[static_cast<std::size_t>(player - 1)] =
                m_game.Snake(player).playerInfo.playerType;
        m_inputs.push_back(input);
        m_game.m_nCurInterval = m_game.m_settings.nSnakeSpeed;
        m_game.NewGame();
        m_game.Emit(GameEvent::Of(GameEvent::Kind::Timer, 0, m_game.m_nCurInterval));
        m_game.m_bRunning = true;
        m_game.m_tFoodTime = m_tNow;
        m_bPaused = false;
        return;
    case GameInput::Kind::Stop:
        // Only the stop of a running game is recorded, but the timer is killed either way.
        if (m_game.m_bRunning)
            m_inputs.push_back(input);
        // A game stopped while paused stays marked paused until the next
        // start, as the pause command's check mark shows.
        m_game.Emit(GameEvent::Of(GameEvent::Kind::KillTimer, 0));
        m_game.m_bRunning = false;
        return;
    case GameInput::Kind::Pause:
        if (!m_game.m_bRunning || m_bPaused)
            return;
        m_inputs.push_back(input);
        m_bPaused = true;
        m_game.Emit(GameEvent::Of(GameEvent::Kind::KillTimer, 0));
        return;
    case GameInput::Kind::Resume:
        if (!m_game.m_bRunning || !m_bPaused)
            return;
        m_inputs.push_back(input);
        m_bPaused = false;
        // Uses the interval now in force, which a change of level may have moved away from the
        // starting speed.
        m_game.Emit(GameEvent::Of(GameEvent::Kind::Timer, 0, m_game.m_nCurInterval));
        return;
    case GameInput::Kind::Handover: {
        if (!m_game.m_bRunning || input.nPlayer < 1 ||
            input.nPlayer > std::min(m_game.m_settings.nNumberOfUsers, kMaxPlayers))
            return;
        CPlayerInfo& info = m_game.Snake(input.nPlayer).playerInfo;
        if (info.playerType != PersonPlayer)
            return;
        // A handover has no use for a direction; 0 keeps whatever the caller left there out of the
        // record.
        input.nDirection = 0;
        m_inputs.push_back(input);
        info.playerType = ComputerPlayer;
        return;
    }
    case GameInput::Kind::Turn:
        if (input.nPlayer < 1 || input.nPlayer > kMaxPlayers)
            return;
        // Recorded while a game runs, for a player taking part: a turn
        // before or after a game, or of a snake not in it, changes nothing
        // that the game or the next start keeps.
        if (m_game.m_bRunning && input.nPlayer <= m_game.m_settings.nNumberOfUsers)
            m_inputs.push_back(input);
        // Asked before Turn, which may give the snake its first direction.
        if (!m_game.Snake(input.nPlayer).HasDirection())
            m_game.Emit(GameEvent::Of(GameEvent::Kind::Message, input.nPlayer));
        m_game.Snake(input.nPlayer).Turn(input.nDirection);
        return;
    }
}

void CGameSession::CopyPlayFrom(const CGameSession& other)
{
    // The board goes first: the game's own copy expects it to be in place already.
    m_board = other.m_board;
    m_random = other.m_random;
    m_game.CopyPlayFrom(other.m_game);
    m_nTick = other.m_nTick;
    m_bPaused = other.m_bPaused;
    m_tNow = other.m_tNow;
    // Makes the next reading ask this session's own clock; a difference from the copied time is
    // then recorded as a change.
    m_bClockRead = false;
    m_nStartRandom = other.m_nStartRandom;
    m_nStartTime = other.m_nStartTime;
    m_startTypes = other.m_startTypes;
    m_inputs = other.m_inputs;
    m_clockChanges = other.m_clockChanges;
}

void CGameSession::Tick()
{
    if (!m_game.m_bRunning || m_bPaused)
        return;
    m_bClockRead = false;
    m_game.Tick();
    // Counted after the game has run, so clock changes seen during the tick carry the same number
    // as the inputs applied just before it.
    ++m_nTick;
}

std::time_t CGameSession::ReadClock()
{
    // Read once per tick, when the game asks: after a level's pause the
    // clock has moved on, as it has for the game.
    if (!m_bClockRead) {
        const std::time_t now = m_clock();
        // With 100 read at the start, then 100, 100 and 101 in ticks 0, 1 and 2, only {2, 101} is
        // recorded. A clock set back counts as a change too.
        if (now != m_tNow)
            m_clockChanges.push_back({m_nTick, static_cast<std::int64_t>(now)});
        m_tNow = now;
        m_bClockRead = true;
    }
    return m_tNow;
}

// The order of the values is part of the result: adding, dropping or moving one changes the hash
// of the same state.
std::uint64_t CGameSession::StateHash()
{
    CStateHash hash;
    const BoardBounds& bounds = m_board.Bounds();
    hash.Add(bounds.left);
    hash.Add(bounds.right);
    hash.Add(bounds.top);
    hash.Add(bounds.bottom);
    for (int y = bounds.top; y <= bounds.bottom; ++y)
        for (int x = bounds.left; x <= bounds.right; ++x) {
            CBoardCell cell;
            if (m_board.GetCell(x, y, &cell)) {
                // Folds the place into one number, (12, 7) into 7012, so the same cell content
                // elsewhere gives another hash.
                hash.Add(x + y * 1000);
                hash.Add(cell.entryDir * 16 + cell.exitDir);
                hash.Add(cell.colour);
            }
        }
    for (int player = 1; player <= m_game.m_settings.nNumberOfUsers && player <= kMaxPlayers;
         ++player) {
        CSnake& snake = m_game.Snake(player);
        const CPlayerInfo& info = snake.playerInfo;
        hash.Add(info.alive);
        hash.Add(info.score);
        hash.Add(info.direction);
        hash.Add(info.playerType);
        int x = 0;
        int y = 0;
        CBoardCell cell;
        if (snake.GetHead(x, y, cell))
            hash.Add(x + y * 1000);
        if (snake.GetTail(x, y, cell))
            hash.Add(x + y * 1000);
    }
    hash.Add(m_game.m_nFoodX);
    hash.Add(m_game.m_nFoodY);
    hash.Add(m_game.m_nCurInterval);
    hash.Add(static_cast<std::int64_t>(m_game.m_tFoodTime));
    hash.Add(m_game.m_bRunning);
    hash.Add(m_random.State());
    return hash.Value();
}
