/*
 * Runs the rules of a game and reports what happens as events instead of drawing. NewGame sets up
 * the board, the snakes and the food; each Tick then moves the living snakes in player order,
 * settles crashes through SnakeOut and meals through AddFoodPoints, and finally renews the food.
 * The snakes share one board, so a move made earlier in a tick is already there for the later
 * snakes. Tick does nothing until m_bRunning is set, and NewGame leaves it false.
 */
#include "GamePlay.h"

#include "SoundCue.h"
#include "SpeedLevels.h"

#include <utility>

namespace {

struct StartLayout {
    int direction;
    COLORREF colour;
};

// Indexed by player - 1. The directions go with StartCell: players 1 and 3 start at Right - 11 and
// head right, 2 and 4 at Left + 11 and head left.
constexpr StartLayout kLayouts[kMaxPlayers] = {
    {DirRight, RGB(100, 200, 255)},
    {DirLeft, RGB(190, 80, 100)},
    {DirRight, RGB(255, 255, 100)},
    {DirLeft, RGB(155, 255, 255)},
};

// Indexed by nPlaygroundSize, in the order left, right, top, bottom. These are the walls, so the
// first has 17 by 11 inside cells.
constexpr BoardBounds kPlaygrounds[] = {
    {1, 19, 0, 12},
    {1, 35, 0, 22},
    {1, 68, 0, 42},
};

// The tail cell of player k (1..4): seven cells from the nearer side wall's
// far end, spread over the rows by h = height / 5.
CPoint StartCell(const CBoard& board, int player)
{
    // On the smallest playground (rows 0..12) h is 2, so players 1 to 4 start in rows 2, 4, 8 and
    // 10.
    const int h = (board.Bottom() - board.Top()) / 5;
    switch (player) {
    case 1: return {board.Right() - 11, board.Top() + h};
    case 2: return {board.Left() + 11, board.Top() + 2 * h};
    case 3: return {board.Right() - 11, board.Bottom() - 2 * h};
    default: return {board.Left() + 11, board.Bottom() - h};
    }
}

}  // namespace

CGamePlay::CGamePlay(CBoard& board, CRandom& random, std::function<std::time_t()> clock,
                     SnakeServices services)
    : m_board(board), m_random(random), m_clock(std::move(clock)), m_services(std::move(services))
{
    const int strategies[kMaxPlayers] = {ColumnsFirst, RowsFirst, ColumnsFirst, RowsFirst};
    for (int i = 0; i < kMaxPlayers; ++i) {
        // All the snakes get the address of the same m_services, not a copy each.
        m_snakes[i] = std::make_unique<CSnake>(strategies[i], board, &m_services);
        m_snakes[i]->playerInfo.playerType = i == 0 ? PersonPlayer : ComputerPlayer;
    }
}

int CGamePlay::DeathPoints(int interval)
{
    // Only an exact interval earns a level's points; any other value falls through to
    // kOtherDeathPoints.
    for (const SpeedLevel& level : kSpeedLevels)
        if (level.nInterval == interval)
            return level.nDeathPoints;
    return kOtherDeathPoints;
}

void CGamePlay::NewGame()
{
    const int size = m_settings.nPlaygroundSize;
    if (size >= 0 && size <= 2) {
        const BoardBounds& b = kPlaygrounds[size];
        // Empties the board too, so it must come before the snakes are placed. A size outside 0..2
        // leaves the board as it is.
        m_board.SetBounds(b.left, b.right, b.top, b.bottom);
    }
    for (int player = 1; player <= m_settings.nNumberOfUsers && player <= kMaxPlayers; ++player) {
        CSnake& snake = Snake(player);
        const StartLayout& layout = kLayouts[player - 1];
        snake.playerInfo.alive = 1;
        snake.playerInfo.score = 0;
        snake.playerInfo.direction = layout.direction;
        const CPoint start = StartCell(m_board, player);
        snake.Place(start.x, start.y, CBoardCell(DirNone, layout.direction, layout.colour));
        // The head moves six times and the tail stays, which gives a snake of seven cells.
        for (int i = 0; i < 6; ++i)
            snake.MoveHead(layout.direction);
    }
    // Comes after the snakes so that the food avoids their cells.
    PlaceFood();
    m_bRunning = false;
}

void CGamePlay::CopyPlayFrom(const CGamePlay& other)
{
    // Only the state of play is copied. The board's cells, the settings and the random generator
    // are not, and the copied head and tail positions make sense only on a board with matching
    // cells.
    m_nCurInterval = other.m_nCurInterval;
    m_eState = other.m_eState;
    m_nStatePlayer = other.m_nStatePlayer;
    m_eLink = other.m_eLink;
    m_nFoodX = other.m_nFoodX;
    m_nFoodY = other.m_nFoodY;
    m_tFoodTime = other.m_tFoodTime;
    m_bRunning = other.m_bRunning;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        CSnake& snake = Snake(player);
        const CSnake& from = other.Snake(player);
        snake.playerInfo.score = from.playerInfo.score;
        snake.playerInfo.direction = from.playerInfo.direction;
        snake.playerInfo.playerType = from.playerInfo.playerType;
        snake.playerInfo.alive = from.playerInfo.alive;
        snake.headX = from.headX;
        snake.headY = from.headY;
        snake.tailX = from.tailX;
        snake.tailY = from.tailY;
    }
}

void CGamePlay::PlaceFood()
{
    const int left = m_board.Left();
    const int right = m_board.Right();
    const int top = m_board.Top();
    const int bottom = m_board.Bottom();

    // When no cell the draw can reach is free, the food stays where it is
    // (not drawn) until the next placement finds room: the draw below would
    // otherwise never end.
    bool anyFree = false;
    // Scans exactly the range the draw can give, left + 2 to right - 2. Finding a free cell also
    // proves the board at least four wide and high, so the divisions below never divide by zero.
    for (int y = top + 2; y <= bottom - 2 && !anyFree; ++y)
        for (int x = left + 2; x <= right - 2 && !anyFree; ++x)
            anyFree = !m_board.GetCell(x, y);
    if (!anyFree)
        return;

    do {
        // With walls 1 and 19, sx is 32767 / 18 = 1820. A draw of 0 gives x = 3; a draw of 32767
        // gives 18 + 3 = 21, which the test below brings back to 17.
        const int sx = 32767 / (right - left);
        const int sy = 32767 / (bottom - top);
        m_nFoodX = m_random.Next() / sx + left + 2;
        m_nFoodY = m_random.Next() / sy + top + 2;
        if (m_nFoodX + 1 >= right)
            m_nFoodX = right - 2;
        if (m_nFoodY + 1 >= bottom)
            m_nFoodY = bottom - 2;
    } while (m_board.GetCell(m_nFoodX, m_nFoodY));
    // The food takes no cell on the board; Tick finds it by comparing the head with these
    // coordinates.
    Emit(GameEvent::At(GameEvent::Kind::Food, m_nFoodX, m_nFoodY));
}

void CGamePlay::Tick()
{
    if (!m_bRunning)
        return;
    bool foodEaten = false;
    const int players = m_settings.nNumberOfUsers;
    for (int i = 0; i < players && i < kMaxPlayers; ++i) {
        CSnake& snake = *m_snakes[i];
        CPlayerInfo& info = snake.playerInfo;
        if (info.alive != 1)
            continue;
        // Chosen just before the move, so the computer sees what earlier snakes did in this tick.
        // A person's direction is used as it stands.
        if (info.playerType == ComputerPlayer)
            info.direction = snake.ChooseDirection(m_nFoodX, m_nFoodY, m_settings.nPlaygroundSize);
        if (!snake.MoveHead(info.direction)) {
            // True means a person crashed: the remaining snakes do not move, though the food step
            // after the loop still runs.
            if (SnakeOut(i + 1))
                break;
            continue;
        }
        int x;
        int y;
        CBoardCell head;
        snake.GetHead(x, y, head);
        Emit(GameEvent::At(GameEvent::Kind::Head, x, y, head));
        if (x == m_nFoodX && y == m_nFoodY) {
            // Only noted here. The new food waits until the loop ends, so it avoids every snake's
            // new position. The tail stays put on this path, which makes the snake one cell
            // longer.
            foodEaten = true;
            Cue(i + 1, info.playerType == PersonPlayer ? CuePersonAte : CueComputerAte);
            AddFoodPoints(info.score);
            Emit(GameEvent::Panel(i + 1, head, info.score));
        } else {
            CBoardCell tail;
            // The tail's position must be read before MoveTail changes it, or the wrong cell would
            // be erased.
            snake.GetTail(x, y, tail);
            Emit(GameEvent::At(GameEvent::Kind::Erase, x, y));
            snake.MoveTail();
        }
    }

    const std::time_t now = m_clock();
    if (foodEaten) {
        PlaceFood();
        m_tFoodTime = now;
    } else if (now - m_tFoodTime > kFoodTimeoutSeconds) {
        Emit(GameEvent::At(GameEvent::Kind::Erase, m_nFoodX, m_nFoodY));
        PlaceFood();
        // Set even if PlaceFood found no room, so the next try comes only after another full
        // timeout.
        m_tFoodTime = now;
    }
}

bool CGamePlay::SnakeOut(int player)
{
    CSnake& out = Snake(player);
    // Cleared before the loop so that the crashed snake earns no points from its own death.
    out.playerInfo.alive = 0;
    const int players = m_settings.nNumberOfUsers;
    for (int j = 0; j < players && j < kMaxPlayers; ++j) {
        CSnake& other = *m_snakes[j];
        if (other.playerInfo.alive != 1)
            continue;
        int x;
        int y;
        CBoardCell head;
        if (other.GetHead(x, y, head)) {
            other.playerInfo.score += DeathPoints(m_nCurInterval);
            Emit(GameEvent::Panel(j + 1, head, other.playerInfo.score));
        }
    }
    if (out.playerInfo.playerType == ComputerPlayer) {
        Cue(player, CueComputerDied);
        return false;
    }

    Cue(player, CueGameOver);
    Emit(GameEvent::Of(GameEvent::Kind::KillTimer, 0));
    m_bRunning = false;
    ShowState(GameState::GameOver, player);
    m_eLink = LinkAction::SendScore;
    for (int j = 1; j <= players && j <= kMaxPlayers; ++j) {
        // Counts any other person in the game, alive or not: with two persons playing, the link is
        // HomePage whichever of them crashed.
        if (j != player && Snake(j).playerInfo.playerType == PersonPlayer)
            m_eLink = LinkAction::HomePage;
    }
    Emit(GameEvent::LinkTo(m_eLink));
    return true;
}

void CGamePlay::Cue(int player, int cue)
{
    if (m_settings.nSnakeSound)
        Emit(GameEvent::Of(GameEvent::Kind::Cue, player, cue));
}

void CGamePlay::ShowState(GameState state, int player)
{
    m_eState = state;
    m_nStatePlayer = player;
    Emit(GameEvent::StateOf(state, player));
}

void CGamePlay::AddFoodPoints(int& score)
{
    // Level by level, the faster after the slower; the interval is read
    // again at every step, as a level change lowers it.
    score += kSpeedLevels.front().nFoodPoints;
    // Each level reached adds its points on top of the slower ones, so at level 2 a meal earns the
    // points of entries 0, 1 and 2. The threshold is tested against the score already raised in
    // this call, and a meal that crosses it earns the new level's points at once.
    for (std::size_t i = 1; i < kSpeedLevels.size(); ++i) {
        const SpeedLevel& level = kSpeedLevels[i];
        if (score > level.nThreshold && m_nCurInterval > level.nInterval)
            ChangeLevel(level.nInterval);
        if (m_nCurInterval <= level.nInterval)
            score += level.nFoodPoints;
    }
}

void CGamePlay::ChangeLevel(int interval)
{
    // Set first because the Timer event below carries it. The state goes back to None only after
    // the pause, so the next-level notice stands while the game holds.
    m_nCurInterval = interval;
    Cue(1, CueNextLevel);
    ShowState(GameState::NextLevel);
    Emit(GameEvent::Of(GameEvent::Kind::LevelPause, 0, kLevelPauseMs));
    ShowState(GameState::None);
    Emit(GameEvent::Of(GameEvent::Kind::Timer, 0, m_nCurInterval));
}
