// Drawing of the playfield: the full picture and the single-cell updates.
//
// The window builds a CBoardPainter around the memory DC of its back buffer
// with its m_nCellSize and m_nBoardTop. UpdateLayout rebuilds the buffer with
// PaintAll; the game's DrawHead, EraseCell and DrawFood calls go to the
// members of the same name, and the window refreshes the rectangle each one
// returns. Nothing here keeps window state: the board, the game and the
// font are handed in.
#pragma once

#include "Board.h"
#include "CairoCanvas.h"

#include <string>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class CGamePlay;
class CTextureSource;

constexpr COLORREF kBackgroundGrey = RGB(180, 180, 180);
constexpr COLORREF kFoodGround = RGB(255, 255, 255);
constexpr COLORREF kFoodDot = RGB(200, 80, 120);

// The darker band of a segment: one plain subtraction of 0x282828.
constexpr COLORREF ShadeOf(COLORREF colour) { return colour - 0x282828u; }

class CBoardPainter {
public:
    // Turns antialiasing off on `dc`: fills and lines then hit whole pixels.
    // The texture is copied from `pTexture` when given (the window keeps
    // one), else selected anew for each textured area. The solid fills go
    // through `pFills` when given (kept with `dc`), else through the
    // painter's own.
    CBoardPainter(wxDC& dc, int nCellSize, int nBoardTop, CTextureSource* pTexture = nullptr,
                  CCairoFills* pFills = nullptr);

    // The pixels of board cell (x, y).
    wxRect CellRect(int x, int y) const;

    // The whole client area: background, texture, outlines, every occupied
    // cell, the food, the living snakes' heads, the players' fields, the
    // state text and the link.
    // `status` and `link` are the strip's state and link texts.
    void PaintAll(const CGamePlay& game, const wxFont& font, const wxSize& client,
                  const std::string& status = {}, const std::string& link = {});
    // Background, texture, the two outlines and every occupied inside cell.
    void PaintBoard(const CBoard& board, const wxSize& client);

    // One occupied cell: its colour, then the segment shape that its entry
    // and exit directions pick. The rectangle includes the column right of
    // the cell, where the shapes starting at the right edge put a pixel.
    wxRect DrawCell(int x, int y, const CBoardCell& cell);
    // The head, then the cell behind it (which may have become a corner).
    wxRect DrawHead(const CBoard& board, int x, int y, const CBoardCell& cell);
    // White cell with a centred square dot.
    wxRect DrawFood(int x, int y);
    // The texture over the cell, so that it looks empty.
    wxRect EraseCell(int x, int y);

private:
    // A solid fill of [left, right) x [top, bottom); nothing when empty.
    // Through m_fills when the DC has cairo under it (CCairoFills), which
    // may hold a colour's fills back: FlushFills ends them before anything
    // else draws and before a drawing returns.
    void Fill(int left, int top, int right, int bottom, COLORREF colour);
    void FlushFills() { m_fills.Flush(); }
    // A black line from the current point to (x, y), the start pixel drawn
    // and the end pixel left out; (x, y) becomes the current point.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    void DrawSegmentLeftRight(int px, int py, COLORREF shade);
    void DrawSegmentTopBottom(int px, int py, COLORREF shade);
    void DrawSegmentLeftTop(int px, int py, COLORREF shade);
    void DrawSegmentLeftBottom(int px, int py, COLORREF shade);
    void DrawSegmentRightTop(int px, int py, COLORREF shade);
    void DrawSegmentRightBottom(int px, int py, COLORREF shade);

    wxDC& m_dc;
    int m_nCellSize;
    int m_nBoardTop;
    CTextureSource* m_pTexture;  // not owned; may be null
    wxPoint m_ptCurrent;
    CCairoFills m_ownFills;
    CCairoFills& m_fills;  // m_ownFills or the caller's
};
