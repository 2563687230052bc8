#include "Snake.h"

bool CSnake::TryOccupy(int x, int y, const CBoardCell& cell)
{
    if (!board.IsInside(x, y))
        return false;
    return board.OccupyIfFree(x, y, cell);
}

bool CSnake::HasDirection() const
{
    CBoardCell head;
    board.GetCell(headX, headY, &head);
    return head.entryDir >= DirLeft && head.entryDir <= DirDown;
}

bool CSnake::Turn(int direction)
{
    CBoardCell head;
    board.GetCell(headX, headY, &head);
    const int forbidden = HasDirection() ? Opposite(head.entryDir) : direction;
    if (direction == forbidden)
        return false;
    playerInfo.SetDirection(direction);
    return true;
}

bool CSnake::GetTail(int& x, int& y, CBoardCell& cell) const
{
    x = tailX;
    y = tailY;
    return board.GetCell(tailX, tailY, &cell);
}

bool CSnake::GetHead(int& x, int& y, CBoardCell& cell) const
{
    x = headX;
    y = headY;
    return board.GetCell(headX, headY, &cell);
}

bool CSnake::Place(int x, int y, const CBoardCell& cell)
{
    headX = tailX = x;
    headY = tailY = y;
    return TryOccupy(x, y, cell);
}

bool CSnake::MoveHead(int direction)
{
    CBoardCell head;
    if (!board.GetCell(headX, headY, &head))
        return false;
    // Written before the move is known to succeed: a crashed snake's head
    // cell points at the obstacle.
    head.exitDir = direction;
    board.PutCell(headX, headY, head);

    int x = headX;
    int y = headY;
    if (!Step(x, y, direction))
        return false;
    if (!TryOccupy(x, y, CBoardCell(direction, direction, head.colour)))
        return false;
    headX = x;
    headY = y;
    return true;
}

bool CSnake::MoveTail()
{
    CBoardCell tail;
    if (!board.GetCell(tailX, tailY, &tail))
        return false;
    board.FreeCell(tailX, tailY);
    return Step(tailX, tailY, tail.exitDir);
}

int CSnake::ChooseDirection(int foodX, int foodY, int playgroundSize)
{
    return ChooseOpponentDirection(*this, foodX, foodY, playgroundSize);
}
