// The cairo context under a wx DC. On GTK 3 every DC draws through cairo,
// and a wx call pays for making its brush, pen and coordinates anew each
// time; the board's cell fills, many to a tick, go to the context straight
// with the same pixels. A DC with no cairo context under it (another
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
    // `cr` may be null: then IsOk() is false and nothing is drawn.
    explicit CCairoFills(cairo_t* cr) : m_cr(cr) {}
    CCairoFills(const CCairoFills&) = delete;
    CCairoFills& operator=(const CCairoFills&) = delete;
    ~CCairoFills() { Flush(); }

    bool IsOk() const { return m_cr != nullptr; }
    // [left, right) x [top, bottom) in `colour`; nothing when empty.
    void Add(int left, int top, int right, int bottom, COLORREF colour);
    void Flush();

private:
    cairo_t* m_cr;
    bool m_bPending = false;
    COLORREF m_colour = 0;
};
