// The cairo context under a wx DC. On GTK 3 every DC draws through cairo,
// and a wx call pays for making its brush, pen and coordinates anew each
// time; the board's cell fills and texture copies, many to a tick, go to the
// context straight with the same pixels. A DC with no cairo context under it (another
// renderer) gets none of this: the callers then draw through the DC as
// before.
#pragma once

#include "Colour.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

// The DC's cairo context, or null.
cairo_t* CairoOf(const wxDC& dc);

// Solid fills of one colour after another, each colour's rectangles filled
// together when the next colour comes or at Flush. The fills follow one
// another as they were given, so overlaps come out as single fills would.
class CCairoFills {
public:
    // The context is looked up at the first fill.
    explicit CCairoFills(const wxDC& dc) : m_pDC(&dc) {}
    CCairoFills(const CCairoFills&) = delete;
    CCairoFills& operator=(const CCairoFills&) = delete;
    ~CCairoFills() { Flush(); }

    // [left, right) x [top, bottom) in `colour`; nothing when empty. False
    // when the DC has no cairo context: the caller then fills it itself.
    bool Add(int left, int top, int right, int bottom, COLORREF colour);
    void Flush();

private:
    const wxDC* m_pDC;  // not owned
    cairo_t* m_cr = nullptr;
    bool m_bLookedUp = false;
    bool m_bPending = false;
    COLORREF m_colour = 0;
};

// Copies the `size` pixels at `from` in `source` to `to` in `target`, as
// wxDC::Blit with wxCOPY does. False, and nothing drawn, when either DC has
// no cairo context.
bool CairoBlit(const wxDC& target, const wxPoint& to, const wxSize& size, const wxDC& source,
               const wxPoint& from);
