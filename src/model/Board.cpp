#include "Board.h"

void CBoard::SetBounds(int left, int right, int top, int bottom)
{
    m_bounds = {left, right, top, bottom};
    m_cells.clear();
}

void CBoard::Grow(std::size_t index)
{
    // Free cells are appended up to the index; the vector's capacity
    // grows in steps.
    m_cells.resize(index + 1);
}

bool CBoard::PutCell(int x, int y, const CBoardCell& cell)
{
    if (!IsInside(x, y))
        return false;
    CBoardCell& slot = Slot(CellIndex(x, y));
    slot.entryDir = cell.entryDir;
    slot.exitDir = cell.exitDir;
    slot.colour = cell.colour;
    slot.occupied = 1;
    return true;
}

bool CBoard::OccupyIfFree(int x, int y, const CBoardCell& cell)
{
    if (CellIndex(x, y) < 0)
        return false;
    CBoardCell& slot = Slot(CellIndex(x, y));
    if (slot.occupied)
        return false;
    slot.entryDir = cell.entryDir;
    slot.exitDir = cell.exitDir;
    slot.colour = cell.colour;
    slot.occupied = 1;
    return true;
}

void CBoard::FreeCell(int x, int y)
{
    if (CellIndex(x, y) < 0)
        return;
    Slot(CellIndex(x, y)).occupied = 0;
}

CBoard& TheBoard()
{
    static CBoard board;
    return board;
}
