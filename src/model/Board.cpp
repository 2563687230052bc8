/*
 * Keeps two stores in step: the cells, which hold each segment's directions and colour, and the
 * blocked grid, which answers only whether a position is taken. SetBounds empties both, and each
 * later change of an inside cell updates both.
 */
#include "Board.h"

void CBlockedGrid::Reset(const BoardBounds& b)
{
    // The origin lies one position outside the walls: bounds 2..16 give origin 1 and stride 17, so
    // columns 1..17 have bytes.
    m_originX = b.left - 1;
    m_originY = b.top - 1;
    m_nStride = b.right >= b.left ? b.right - b.left + 3 : 0;
    m_nRows = b.bottom >= b.top ? b.bottom - b.top + 3 : 0;
    // Everything starts blocked; the loops open only the inside, 3..15 for bounds 2..16.
    m_bytes.assign(static_cast<std::size_t>(m_nStride) * m_nRows, 1);
    for (int y = b.top + 1; y < b.bottom; ++y)
        for (int x = b.left + 1; x < b.right; ++x)
            m_bytes[Index(x, y)] = 0;
}

void CBoard::SetBounds(int left, int right, int top, int bottom)
{
    m_bounds = {left, right, top, bottom};
    // CellIndex depends on the width, so old slots would stand for other positions.
    m_cells.clear();
    m_blocked.Reset(m_bounds);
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
    m_blocked.Set(x, y, true);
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
    if (IsInside(x, y))
        m_blocked.Set(x, y, true);
    return true;
}

void CBoard::FreeCell(int x, int y)
{
    if (CellIndex(x, y) < 0)
        return;
    Slot(CellIndex(x, y)).occupied = 0;
    // A wall's byte must stay blocked even when its slot is freed.
    if (IsInside(x, y))
        m_blocked.Set(x, y, false);
}
