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

// Depth-first count of the free region around (x, y), capped at `limit`:
// each direction of each cell in the order left, right, up, down, a free
// unvisited neighbour entered at once, the cap checked before every step.
// The start cell is counted only when the search comes back to it from a
// neighbour, so a free cell without free neighbours counts 0.
int FloodCount(CSnake& snake, int x, int y, int limit)
{
    const CBlockedGrid& grid = snake.board.Blocked();
    if (!grid.Covers(x, y))
        return 0;  // no neighbour of a position off the frame lies inside
    CFloodScratch& scratch = snake.visited;
    scratch.seen = grid.Bytes();
    scratch.stack.clear();
    const int stride = grid.Stride();
    const int offsets[4] = {-1, 1, -stride, stride};  // DirLeft, DirRight, DirUp, DirDown

    int count = 0;
    scratch.stack.push_back({grid.Index(x, y), DirLeft});
    while (!scratch.stack.empty()) {
        CFloodScratch::Frame& frame = scratch.stack.back();
        if (frame.nextDirection > DirDown) {
            scratch.stack.pop_back();
            continue;
        }
        if (count >= limit)
            return limit;
        const int next = frame.index + offsets[frame.nextDirection++];
        if (scratch.seen[next])
            continue;  // a wall, a snake, or visited
        scratch.seen[next] = 1;
        ++count;
        scratch.stack.push_back({next, DirLeft});
    }
    return count;
}

int ChooseOpponentDirection(CSnake& snake, int foodX, int foodY, int playgroundSize)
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
