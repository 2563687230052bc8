// The playfield: a rectangle of cells inside four walls, shared by every user.
#pragma once

#include "Colour.h"
#include "Direction.h"

#include <cstdint>
#include <vector>

struct BoardBounds {
    int left = 2;
    int right = 16;
    int top = 2;
    int bottom = 16;
};

class CBoardCell {
public:
    CBoardCell() = default;
    CBoardCell(int entry, int exit, COLORREF cellColour)
        : entryDir(entry), exitDir(exit), colour(cellColour), occupied(1)
    {}

    int entryDir = DirNone;
    int exitDir = DirNone;
    COLORREF colour = RGB(100, 200, 100);
    int occupied = 0;

    bool operator==(const CBoardCell&) const = default;
};

// Which positions of the closed frame are blocked (a wall or an occupied
// cell), one byte each, with a ring of blocked positions around the walls so
// that every neighbour of a frame position has a byte. The board keeps it in
// step with its cells; the computer opponent floods over a copy of it.
class CBlockedGrid {
public:
    void Reset(const BoardBounds& bounds);
    // The byte of (x, y); the position must lie within the closed frame.
    int Index(int x, int y) const { return (x - m_originX) + (y - m_originY) * m_nStride; }
    bool Covers(int x, int y) const
    {
        return x > m_originX && y > m_originY && x < m_originX + m_nStride - 1 &&
               y < m_originY + m_nRows - 1;
    }
    int Stride() const { return m_nStride; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    void Set(int x, int y, bool blocked) { m_bytes[Index(x, y)] = blocked; }

private:
    int m_originX = 0;
    int m_originY = 0;
    int m_nStride = 0;
    int m_nRows = 0;
    std::vector<std::uint8_t> m_bytes;
};

class CBoard {
public:
    CBoard() { SetBounds(2, 16, 2, 16); }

    // Stores the bounds and empties the cell store.
    void SetBounds(int left, int right, int top, int bottom);

    int Left() const { return m_bounds.left; }
    int Right() const { return m_bounds.right; }
    int Top() const { return m_bounds.top; }
    int Bottom() const { return m_bounds.bottom; }
    const BoardBounds& Bounds() const { return m_bounds; }

    bool IsInside(int x, int y) const
    {
        return m_bounds.left < x && x < m_bounds.right && m_bounds.top < y && y < m_bounds.bottom;
    }

    // IsInside and not occupied, from the blocked grid.
    bool IsFreeInside(int x, int y) const
    {
        return IsInside(x, y) && !m_blocked.Bytes()[m_blocked.Index(x, y)];
    }
    const CBlockedGrid& Blocked() const { return m_blocked; }

    // True when (x, y) holds a segment; the cell is then copied into *out.
    bool GetCell(int x, int y, CBoardCell* out = nullptr)
    {
        const int index = CellIndex(x, y);
        if (index < 0)
            return false;
        const CBoardCell& cell = Slot(index);
        if (!cell.occupied)
            return false;
        if (out)
            *out = cell;
        return true;
    }
    // The same without extending the store: an absent slot reads as free.
    bool GetCell(int x, int y, CBoardCell* out = nullptr) const
    {
        const int index = CellIndex(x, y);
        if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size())
            return false;
        const CBoardCell& cell = m_cells[static_cast<std::size_t>(index)];
        if (!cell.occupied)
            return false;
        if (out)
            *out = cell;
        return true;
    }
    // Writes an occupied cell at an inside position; false on a wall.
    bool PutCell(int x, int y, const CBoardCell& cell);
    // Occupies a free cell; false (and no change) when it is occupied. No wall test.
    bool OccupyIfFree(int x, int y, const CBoardCell& cell);
    // Clears the occupied flag; the other fields stay.
    void FreeCell(int x, int y);

    int CellIndex(int x, int y) const { return x + y * (m_bounds.right - m_bounds.left); }
    std::size_t StoreSize() const { return m_cells.size(); }

private:
    // The store slot of `index` (not negative), extending the store to it.
    CBoardCell& Slot(int index)
    {
        const auto i = static_cast<std::size_t>(index);
        if (i >= m_cells.size())
            Grow(i);
        return m_cells[i];
    }
    void Grow(std::size_t index);

    BoardBounds m_bounds;
    std::vector<CBoardCell> m_cells;  // grows lazily; an absent slot reads as free
    CBlockedGrid m_blocked;
};
