// The computer opponent: a greedy move toward the food, accepted only when
// the region ahead is large enough.
#include "Snake.h"

#include <cstdint>

int SpaceThreshold(int playgroundSize)
{
    switch (playgroundSize) {
    case 0: return 60;
    case 1: return 120;
    case 2: return 200;
    default: return 120;
    }
}

namespace {

std::uint16_t Key(int x, int y) { return static_cast<std::uint16_t>(x * 256 + y); }

// The preferred direction toward the food; never the reverse of `current`.
int PreferredDirection(int strategy, int current, int dx, int dy)
{
    if (strategy == ColumnsFirst) {
        if (dx > 0)
            return current == DirRight ? (dy < 0 ? DirDown : DirUp) : DirLeft;
        if (dx < 0)
            return current == DirLeft ? (dy < 0 ? DirDown : DirUp) : DirRight;
        if (dy > 0)
            return current == DirDown ? DirLeft : DirUp;
        return current == DirUp ? DirLeft : DirDown;
    }
    if (dy > 0)
        return current == DirDown ? (dx < 0 ? DirRight : DirLeft) : DirUp;
    if (dy < 0)
        return current == DirUp ? (dx < 0 ? DirRight : DirLeft) : DirDown;
    if (dx > 0)
        return current == DirRight ? DirUp : DirLeft;
    return current == DirLeft ? DirUp : DirRight;
}

}  // namespace

// Depth-first count of the free region around (x, y), capped at `limit`. The
// start cell is counted only when the search comes back to it from a neighbour.
int FloodCount(CSnakeBase& snake, int x, int y, int limit)
{
    for (int i = DirLeft; i <= DirDown; ++i) {
        if (snake.visited.Count() >= limit)
            return limit;
        int nx = x;
        int ny = y;
        Step(nx, ny, i);
        if (!snake.IsFreeInside(nx, ny))
            continue;
        const std::uint16_t key = Key(nx, ny);
        if (snake.visited.Contains(key))
            continue;
        snake.visited.Add(key);
        FloodCount(snake, nx, ny, limit);
    }
    return snake.visited.Count();
}

int ChooseOpponentDirection(CSnakeBase& snake, int foodX, int foodY, int playgroundSize)
{
    const int threshold = SpaceThreshold(playgroundSize);
    CBoardCell head;
    if (!snake.board.GetCell(snake.headX, snake.headY, &head))
        return -1;
    const int current = head.exitDir;
    const int preferred =
        PreferredDirection(snake.strategy, current, snake.headX - foodX, snake.headY - foodY);

    int score[4] = {-1, -1, -1, -1};
    // Returns the direction when it is good enough to take at once, else -1.
    auto evaluate = [&](int d) {
        int nx = snake.headX;
        int ny = snake.headY;
        Step(nx, ny, d);
        if (!snake.IsFreeInside(nx, ny)) {
            score[d] = 0;
            return -1;
        }
        snake.visited.Clear();
        const int space = FloodCount(snake, nx, ny, threshold);
        if (d == preferred && nx == foodX && ny == foodY && space >= threshold)
            return d;
        int ax = nx;
        int ay = ny;
        Step(ax, ay, d);
        if (snake.IsFreeInside(ax, ay) && space >= threshold)
            return d;
        score[d] = space + 1;
        return -1;
    };

    if (int d = evaluate(preferred); d >= 0)
        return d;
    if (current != preferred && current >= DirLeft && current <= DirDown) {
        if (int d = evaluate(current); d >= 0)
            return d;
    }
    for (int d = DirLeft; d <= DirDown; ++d) {
        if (score[d] != -1)
            continue;
        if (int r = evaluate(d); r >= 0)
            return r;
    }

    int best = DirLeft;
    int bestScore = 0;
    for (int d = DirLeft; d <= DirDown; ++d) {
        if (score[d] > bestScore) {
            bestScore = score[d];
            best = d;
        }
    }
    return best;
}
