// The board texture and the painter that lays it over a rectangle.
//
// The board painter uses it for the inside of the board on a full repaint and
// for every erased cell. The tile is laid on a grid fixed to the origin of
// the DC it draws on, which must be the client area's origin: the window's
// back buffer covers the whole client area.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

// The texture tile, decoded from the image compiled into the program on the
// first call and kept for the rest of the run. Invalid (IsOk() false) when
// the image cannot be decoded.
const wxBitmap& BoardTexture();

// A short-lived painter built around one target DC.
class CBitmapTiler {
public:
    explicit CBitmapTiler(wxDC& dc) : m_pDC(&dc) {}
    virtual ~CBitmapTiler() = default;

    // Tiles the board texture over [left, right) x [top, bottom).
    bool DrawBitmap(int left, int top, int right, int bottom);
    // Covers [left, right) x [top, bottom) with `bitmap` so that target pixel
    // (X, Y) shows bitmap pixel (X mod W, Y mod H); piece by piece, each piece
    // ending at a multiple of W or H or at the rectangle's edge. False, and
    // nothing drawn, when the bitmap is invalid or has no pixels.
    bool TileBitmap(const wxBitmap& bitmap, int left, int top, int right, int bottom);

private:
    wxDC* m_pDC;  // the target; not owned
};
