#include "Board.h"

void CBoard::SetBounds(int left, int right, int top, int bottom)
{
    m_bounds = {left, right, top, bottom};
    m_cells.clear();
}

CBoardCell& CBoard::Slot(int x, int y)
{
    const int index = CellIndex(x, y);
    // Positions of the closed frame never have a negative index with the
    // standard bounds; anything else is clamped to slot 0's neighbourhood
    // rather than read outside the store.
    const std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (i >= m_cells.size())
        m_cells.resize(i + 1);
    return m_cells[i];
}

bool CBoard::GetCell(int x, int y, CBoardCell* out)
{
    if (CellIndex(x, y) < 0)
        return false;
    const CBoardCell& cell = Slot(x, y);
    if (!cell.occupied)
        return false;
    if (out)
        *out = cell;
    return true;
}

bool CBoard::PutCell(int x, int y, const CBoardCell& cell)
{
    if (!IsInside(x, y))
        return false;
    CBoardCell& slot = Slot(x, y);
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
    CBoardCell& slot = Slot(x, y);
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
    Slot(x, y).occupied = 0;
}

CBoard& TheBoard()
{
    static CBoard board;
    return board;
}
