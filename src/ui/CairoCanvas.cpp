#include "CairoCanvas.h"

#include <wx/graphics.h>

cairo_t* CairoOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

void CCairoFills::Add(int left, int top, int right, int bottom, COLORREF colour)
{
    if (!m_cr || right <= left || bottom <= top)
        return;
    if (m_bPending && colour != m_colour)
        Flush();
    if (!m_bPending)
        cairo_new_path(m_cr);
    cairo_rectangle(m_cr, left, top, right - left, bottom - top);
    m_colour = colour;
    m_bPending = true;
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
