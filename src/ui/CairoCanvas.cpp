#include "CairoCanvas.h"

#include <wx/graphics.h>

cairo_t* CairoOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

bool CCairoFills::Add(int left, int top, int right, int bottom, COLORREF colour)
{
    if (!m_bLookedUp) {
        m_cr = CairoOf(*m_pDC);
        m_bLookedUp = true;
    }
    if (!m_cr)
        return false;
    if (right <= left || bottom <= top)
        return true;
    if (m_bPending && colour != m_colour)
        Flush();
    if (!m_bPending)
        cairo_new_path(m_cr);
    cairo_rectangle(m_cr, left, top, right - left, bottom - top);
    m_colour = colour;
    m_bPending = true;
    return true;
}

void CCairoFills::Flush()
{
    if (!m_bPending)
        return;
    m_bPending = false;
    // The colour as a wx brush gives it to cairo: each part over 255.
    cairo_set_source_rgba(m_cr, GetRValue(m_colour) / 255.0, GetGValue(m_colour) / 255.0,
                          GetBValue(m_colour) / 255.0, 1.0);
    cairo_fill(m_cr);
}

bool CairoBlit(const wxDC& target, const wxPoint& to, const wxSize& size, const wxDC& source,
               const wxPoint& from)
{
    cairo_t* cr = CairoOf(target);
    cairo_t* crSource = CairoOf(source);
    if (!cr || !crSource)
        return false;
    if (size.x <= 0 || size.y <= 0)
        return true;
    // The context's state comes back whole: nothing drawn later through the
    // DC sees this copy's source or operator.
    cairo_surface_t* surface = cairo_get_target(crSource);
    cairo_surface_flush(surface);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, to.x, to.y, size.x, size.y);
    cairo_set_source_surface(cr, surface, to.x - from.x, to.y - from.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}
