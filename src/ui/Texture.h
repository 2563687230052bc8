// The board texture and the painter that lays it over a rectangle.
//
// The board painter uses it for the inside of the board on a full repaint and
// for every erased cell. The tile is laid on a grid fixed to the origin of
// the DC it draws on, which must be the client area's origin: the window's
// back buffer covers the whole client area.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

class CCairoFills;

// The texture tile, decoded from the image compiled into the program on the
// first call and kept for the rest of the run. Invalid (IsOk() false) when
// the image cannot be decoded.
const wxBitmap& BoardTexture();

// The board texture selected into a memory DC, ready to be copied from.
// Selecting a bitmap costs more than copying a cell's worth of it, so the
// game window keeps one of these for as long as it draws.
class CTextureSource {
public:
    CTextureSource();
    CTextureSource(const CTextureSource&) = delete;
    CTextureSource& operator=(const CTextureSource&) = delete;

    // False when the texture could not be decoded.
    bool IsOk() const { return m_size.x > 0 && m_size.y > 0; }
    wxDC& DC() { return m_dc; }
    const wxSize& Size() const { return m_size; }

private:
    wxMemoryDC m_dc;
    wxSize m_size;
};

// A short-lived painter built around one target DC.
class CBitmapTiler {
public:
    // `pTexture`, when given, is the board texture DrawBitmap copies from;
    // without it DrawBitmap selects the texture for each call.
    // `pFills`, when given, are the fills on `dc`: their pixels take the
    // copies straight where they can.
    explicit CBitmapTiler(wxDC& dc, CTextureSource* pTexture = nullptr,
                          CCairoFills* pFills = nullptr)
        : m_pDC(&dc), m_pTexture(pTexture), m_pFills(pFills)
    {}

    // Tiles the board texture over [left, right) x [top, bottom).
    bool DrawBitmap(int left, int top, int right, int bottom);
    // Covers [left, right) x [top, bottom) with `bitmap` so that target pixel
    // (X, Y) shows bitmap pixel (X mod W, Y mod H); piece by piece, each piece
    // ending at a multiple of W or H or at the rectangle's edge. False, and
    // nothing drawn, when the bitmap is invalid or has no pixels.
    bool TileBitmap(const wxBitmap& bitmap, int left, int top, int right, int bottom);
    // The same from a tile of `tile` pixels already selected into `source`.
    bool TileFrom(wxDC& source, const wxSize& tile, int left, int top, int right, int bottom);

private:
    wxDC* m_pDC;                 // the target; not owned
    CTextureSource* m_pTexture;  // not owned; may be null
    CCairoFills* m_pFills;       // not owned; may be null
};
