/*
 * Paints the board, snakes, food and status strip on a DC, turning cell coordinates into pixels.
 * Rectangles and straight lines go through Fill to m_fills, and FlushFills comes before the strip
 * or a slanted line is drawn straight on the DC, which keeps the order of painting. PaintAll
 * redraws the whole picture, while the methods for a single cell, head or food return the
 * rectangle they changed, for a caller that copies only that part.
 */
#include "BoardPainter.h"

#include "GamePlay.h"
#include "StatusStrip.h"
#include "Texture.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>

namespace {

// The two cell edges that the snake's path joins; None leaves the cell in its plain colour.
enum class Shape { None, LeftRight, TopBottom, LeftTop, LeftBottom, RightTop, RightBottom };

// Rows: the direction the snake entered the cell; columns: the direction it
// left it. A snake entering moving left came in over the right edge.
Shape ShapeOf(int entryDir, int exitDir)
{
    switch (entryDir) {
    case DirLeft:
    // A cell without an entry direction shares this row, so an exit to the right needs a shape
    // here; the other rows give None for a reversal.
    case DirNone:
        switch (exitDir) {
        case DirLeft:
        case DirRight: return Shape::LeftRight;
        case DirUp: return Shape::RightTop;
        case DirDown: return Shape::RightBottom;
        default: return Shape::None;
        }
    case DirRight:
        switch (exitDir) {
        case DirRight: return Shape::LeftRight;
        case DirUp: return Shape::LeftTop;
        case DirDown: return Shape::LeftBottom;
        default: return Shape::None;
        }
    case DirUp:
        switch (exitDir) {
        // Moving up, the snake came in over the bottom edge; turning left it goes out over the
        // left one, hence LeftBottom.
        case DirLeft: return Shape::LeftBottom;
        case DirRight: return Shape::RightBottom;
        case DirUp: return Shape::TopBottom;
        default: return Shape::None;
        }
    case DirDown:
        switch (exitDir) {
        case DirLeft: return Shape::LeftTop;
        case DirRight: return Shape::RightTop;
        case DirDown: return Shape::TopBottom;
        default: return Shape::None;
        }
    default: return Shape::None;
    }
}

}  // namespace

CBoardPainter::CBoardPainter(wxDC& dc, int nCellSize, int nBoardTop, CTextureSource* pTexture,
                             CCairoFills* pFills)
    : m_dc(dc),
      m_nCellSize(nCellSize),
      m_nBoardTop(nBoardTop),
      m_pTexture(pTexture),
      m_ownFills(dc),
      m_fills(pFills ? *pFills : m_ownFills)
{
    // Setting the mode remakes the context's font options: only on a change.
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext())
        if (gc->GetAntialiasMode() != wxANTIALIAS_NONE)
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

wxRect CBoardPainter::CellRect(int x, int y) const
{
    // With cells of 12 pixels and a board top of 30, cell (2, 1) starts at (24, 42).
    return wxRect(x * m_nCellSize, m_nBoardTop + y * m_nCellSize, m_nCellSize, m_nCellSize);
}

void CBoardPainter::Fill(int left, int top, int right, int bottom, COLORREF colour)
{
    // The right and bottom edges are exclusive. Empty rectangles end here, such as a third of a
    // two-pixel cell, which rounds down to 0.
    if (right <= left || bottom <= top)
        return;
    if (m_fills.Add(left, top, right, bottom, colour))
        return;
    // Without the transparent pen DrawRectangle would add an outline in the DC's current pen.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ToColour(colour)));
    m_dc.DrawRectangle(left, top, right - left, bottom - top);
}

void CBoardPainter::MoveTo(int x, int y) { m_ptCurrent = wxPoint(x, y); }

void CBoardPainter::LineTo(int x, int y)
{
    // Every line here is horizontal or vertical, so it is drawn as a
    // one-pixel fill: exact pixels, the end point left out.
    const wxPoint from = m_ptCurrent;
    m_ptCurrent = wxPoint(x, y);
    const COLORREF black = RGB(0, 0, 0);
    if (from.y == y) {
        // The start pixel is drawn and the end pixel is not, in both directions: 2 to 5 covers 2,
        // 3 and 4, while 5 to 2 covers 5, 4 and 3.
        if (x > from.x)
            Fill(from.x, y, x, y + 1, black);
        else if (x < from.x)
            Fill(x + 1, y, from.x + 1, y + 1, black);
    } else if (from.x == x) {
        if (y > from.y)
            Fill(x, from.y, x + 1, y, black);
        else
            Fill(x, y + 1, x + 1, from.y + 1, black);
    } else {
        // This line bypasses the fills, so those still waiting must reach the DC first or they
        // would cover it.
        FlushFills();
        m_dc.SetPen(wxPen(wxPenInfo(*wxBLACK, 1).Cap(wxCAP_BUTT)));
        m_dc.DrawLine(from, m_ptCurrent);
    }
}

void CBoardPainter::PaintAll(const CGamePlay& game, const wxFont& font, const wxSize& client,
                             const std::string& status, const std::string& link)
{
    const CBoard& board = game.Board();
    // Comes first because it paints over the whole client area, the strip included.
    PaintBoard(board, client);
    DrawFood(game.m_nFoodX, game.m_nFoodY);

    const int players = std::min(game.m_settings.nNumberOfUsers, kMaxPlayers);
    for (int i = 0; i < players; ++i) {
        const CSnake& snake = game.Snake(i + 1);
        int x = 0;
        int y = 0;
        CBoardCell cell;
        // A head needs a living snake, but the panels below need only a tail, so a dead snake
        // still on the board keeps its score and name.
        if (snake.playerInfo.alive == 1 && snake.GetHead(x, y, cell))
            DrawHead(board, x, y, cell);
        if (snake.GetTail(x, y, cell)) {
            FlushFills();
            CStatusStrip strip(m_dc, font);
            strip.DrawScorePanel(i + 1, cell, snake.playerInfo.score);
            strip.DrawNamePanel(i + 1, cell, snake.playerInfo.name);
        }
    }

    FlushFills();
    CStatusStrip strip(m_dc, font);
    strip.ShowStatus(status);
    strip.ShowLink(link, false);
}

void CBoardPainter::PaintBoard(const CBoard& board, const wxSize& client)
{
    // These are the cells of the wall ring; the playfield runs from L + 1 to R - 1 and from T + 1
    // to B - 1. X(R) is thus its exclusive right edge: with L = 0, R = 10 and 12-pixel cells the
    // texture covers pixels 12 to 119.
    const int L = board.Left();
    const int R = board.Right();
    const int T = board.Top();
    const int B = board.Bottom();
    const auto X = [this](int c) { return c * m_nCellSize; };
    const auto Y = [this](int r) { return m_nBoardTop + r * m_nCellSize; };

    Fill(0, 0, client.x, client.y, kBackgroundGrey);
    FlushFills();
    CBitmapTiler(m_dc, m_pTexture, &m_fills).DrawBitmap(X(L + 1), Y(T + 1), X(R), Y(B));

    // Outer outline along the outside of the wall ring, inner one just inside it.
    MoveTo(X(L), Y(T));
    // The right and bottom lines lie one pixel beyond the ring: with R = 10 and 12-pixel cells the
    // ring ends at pixel 131 and the line is at 132. The left and top lines take the ring's own
    // first pixels.
    LineTo(X(R + 1), Y(T));
    LineTo(X(R + 1), Y(B + 1));
    LineTo(X(L), Y(B + 1));
    LineTo(X(L), Y(T));

    MoveTo(X(L + 1) - 1, Y(T + 1) - 1);
    LineTo(X(R) + 1, Y(T + 1) - 1);
    LineTo(X(R) + 1, Y(B) + 1);
    LineTo(X(L + 1) - 1, Y(B) + 1);
    LineTo(X(L + 1) - 1, Y(T + 1) - 1);

    CBoardCell cell;
    for (int x = L + 1; x <= R - 1; ++x)
        for (int y = T + 1; y <= B - 1; ++y)
            if (board.GetCell(x, y, &cell))
                DrawCell(x, y, cell);
    FlushFills();
}

wxRect CBoardPainter::DrawCell(int x, int y, const CBoardCell& cell)
{
    const wxRect r = CellRect(x, y);
    const int px = r.x;
    const int py = r.y;
    const int S = m_nCellSize;
    // The ground goes first, as the centre line and the band are painted over it.
    Fill(px, py, px + S, py + S, cell.colour);

    const COLORREF shade = ShadeOf(cell.colour);
    switch (ShapeOf(cell.entryDir, cell.exitDir)) {
    case Shape::LeftRight: DrawSegmentLeftRight(px, py, shade); break;
    case Shape::TopBottom: DrawSegmentTopBottom(px, py, shade); break;
    case Shape::LeftTop: DrawSegmentLeftTop(px, py, shade); break;
    case Shape::LeftBottom: DrawSegmentLeftBottom(px, py, shade); break;
    case Shape::RightTop: DrawSegmentRightTop(px, py, shade); break;
    case Shape::RightBottom: DrawSegmentRightBottom(px, py, shade); break;
    case Shape::None: break;
    }
    FlushFills();
    // One pixel wider than the cell, because RightTop and RightBottom start their line at px + S
    // and a start pixel is drawn. With S = 12 and px = 24 that is pixel 36, in the next column; a
    // copy of only S pixels would miss it.
    return S > 0 ? wxRect(px, py, S + 1, S) : r;
}

wxRect CBoardPainter::DrawHead(const CBoard& board, int x, int y, const CBoardCell& cell)
{
    wxRect changed = DrawCell(x, y, cell);
    int bx = x;
    int by = y;
    // One step against the direction the head came in by.
    if (!Step(bx, by, Opposite(cell.entryDir)))
        return changed;
    CBoardCell behind;
    // The cell behind is painted again because its shape depends on the direction in which the
    // snake left it.
    if (board.GetCell(bx, by, &behind))
        changed.Union(DrawCell(bx, by, behind));
    return changed;
}

wxRect CBoardPainter::DrawFood(int x, int y)
{
    const wxRect r = CellRect(x, y);
    const int S = m_nCellSize;
    // Rounding down leaves the remainder to the dot: a cell of 10 has margins of 3 and a dot of 4.
    const int t = S / 3;
    Fill(r.x, r.y, r.x + S, r.y + S, kFoodGround);
    Fill(r.x + t, r.y + t, r.x + S - t, r.y + S - t, kFoodDot);
    FlushFills();
    return r;
}

wxRect CBoardPainter::EraseCell(int x, int y)
{
    const wxRect r = CellRect(x, y);
    // Uses the same texture source as PaintBoard, limited to this one cell.
    CBitmapTiler(m_dc, m_pTexture, &m_fills).DrawBitmap(r.x, r.y, r.x + r.width, r.y + r.height);
    return r;
}

// The segment shapes: a black centre line along the snake's path, then the
// darker band along the lower third, the left third or both.

void CBoardPainter::DrawSegmentLeftRight(int px, int py, COLORREF shade)
{
    // With S = 12 the line is at row 6 and the band starts at row 8, so the band leaves the line
    // visible.
    const int S = m_nCellSize, h = S / 2, u = 2 * S / 3;
    MoveTo(px, py + h);
    LineTo(px + S, py + h);
    Fill(px, py + u, px + S, py + S, shade);
}

void CBoardPainter::DrawSegmentTopBottom(int px, int py, COLORREF shade)
{
    const int S = m_nCellSize, h = S / 2, t = S / 3;
    MoveTo(px + h, py);
    LineTo(px + h, py + S);
    Fill(px, py, px + t, py + S, shade);
}

void CBoardPainter::DrawSegmentLeftTop(int px, int py, COLORREF shade)
{
    const int S = m_nCellSize, h = S / 2, u = 2 * S / 3;
    MoveTo(px, py + h);
    LineTo(px + h, py + h);
    // The first leg leaves out the corner pixel, and this one draws it as its start.
    LineTo(px + h, py);
    Fill(px, py + u, px + S, py + S, shade);
}

void CBoardPainter::DrawSegmentLeftBottom(int px, int py, COLORREF shade)
{
    const int S = m_nCellSize, h = S / 2, t = S / 3, u = 2 * S / 3;
    MoveTo(px, py + h);
    LineTo(px + h, py + h);
    LineTo(px + h, py + S);
    // Only the lower left corner is shaded, where the lower band of a straight cell on the left
    // meets the left band of one below.
    Fill(px, py + u, px + t, py + S, shade);
}

void CBoardPainter::DrawSegmentRightTop(int px, int py, COLORREF shade)
{
    const int S = m_nCellSize, h = S / 2, t = S / 3, u = 2 * S / 3;
    MoveTo(px + S, py + h);
    LineTo(px + h, py + h);
    LineTo(px + h, py);
    Fill(px, py + u, px + S, py + S, shade);
    // The two bands overlap in the lower left corner, which does no harm as both have the same
    // solid shade.
    Fill(px, py, px + t, py + S, shade);
}

void CBoardPainter::DrawSegmentRightBottom(int px, int py, COLORREF shade)
{
    const int S = m_nCellSize, h = S / 2, t = S / 3;
    MoveTo(px + S, py + h);
    LineTo(px + h, py + h);
    LineTo(px + h, py + S);
    Fill(px, py, px + t, py + S, shade);
}
