// The cairo context under a wx DC. On GTK 3 every DC draws through cairo,
// and a wx call pays for making its brush, pen and coordinates anew each
// time; the board's cell fills and texture copies, many to a tick, go to
// the context (or its pixels) straight, with the same pixels as a result.
// A DC with no cairo context under it (another renderer) gets none of
// this: the callers then draw through the DC as before.
#pragma once

#include "Colour.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

// The DC's cairo context, or null.
cairo_t* CairoOf(const wxDC& dc);

// Solid fills in the order given. On a memory DC's plain pixel surface
// (no transform, no clip) each is written into the pixels straight, as
// cairo would fill it; elsewhere each colour's rectangles in a row are
// filled together when the next colour comes or at Flush. Either way
// overlaps come out as single fills in that order would.
//
// The context, and whether its pixels can be written, is looked up at the
// first fill: a CCairoFills kept from one drawing to the next (the back
// buffer keeps one with its DC) looks up once, and its DC must not get a
// clip or a transform meanwhile.
class CCairoFills {
public:
    explicit CCairoFills(const wxDC& dc) : m_pDC(&dc) {}
    CCairoFills(const CCairoFills&) = delete;
    CCairoFills& operator=(const CCairoFills&) = delete;
    ~CCairoFills() { Flush(); }

    // [left, right) x [top, bottom) in `colour`; nothing when empty. False
    // when the DC has no cairo context: the caller then fills it itself.
    bool Add(int left, int top, int right, int bottom, COLORREF colour);
    void Flush();
    // Copies as CairoBlit does, straight between the pixels when both
    // surfaces are plain images of the same 24-bit format; false, with
    // nothing copied, when the caller must copy it itself.
    bool Copy(const wxPoint& to, const wxSize& size, cairo_t* source, const wxPoint& from);

private:
    void LookUp();
    void Write(int left, int top, int right, int bottom, COLORREF colour);

    const wxDC* m_pDC;  // not owned
    cairo_t* m_cr = nullptr;
    bool m_bLookedUp = false;
    bool m_bPending = false;
    COLORREF m_colour = 0;
    // The pixels written straight, or null: 32 bits each, rows `m_nStride`
    // bytes apart.
    cairo_surface_t* m_pSurface = nullptr;
    unsigned char* m_pPixels = nullptr;
    int m_nStride = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Copies the `size` pixels at `from` in the surface of `source` to `to` on
// `target`, as wxDC::Blit with wxCOPY does between the contexts' DCs.
void CairoBlit(cairo_t* target, const wxPoint& to, const wxSize& size, cairo_t* source,
               const wxPoint& from);
