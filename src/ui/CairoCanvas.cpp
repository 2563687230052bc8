#include "CairoCanvas.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The surface's device space is its pixels: no offset, no scale.
bool IsPixelForPixel(cairo_surface_t* surface)
{
    double dx = 0;
    double dy = 0;
    cairo_surface_get_device_offset(surface, &dx, &dy);
    double sx = 1;
    double sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return dx == 0 && dy == 0 && sx == 1 && sy == 1;
}

}  // namespace

cairo_t* CairoOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

void CCairoFills::LookUp()
{
    m_bLookedUp = true;
    m_cr = CairoOf(*m_pDC);
    if (!m_cr)
        return;
    // Written straight only where cairo's own fill puts each pixel of a
    // whole-pixel rectangle as it is: an image surface of 32-bit pixels, the
    // user space the device's, and nothing clipped.
    cairo_surface_t* surface = cairo_get_target(m_cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cr, &matrix);
    const bool identity = matrix.xx == 1 && matrix.yx == 0 && matrix.xy == 0 && matrix.yy == 1 &&
                          matrix.x0 == 0 && matrix.y0 == 0;
    if (!identity || !IsPixelForPixel(surface))
        return;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(m_cr);
    const bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 &&
                       clip->rectangles[0].x <= 0 && clip->rectangles[0].y <= 0 &&
                       clip->rectangles[0].x + clip->rectangles[0].width >= width &&
                       clip->rectangles[0].y + clip->rectangles[0].height >= height;
    cairo_rectangle_list_destroy(clip);
    if (!whole)
        return;
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels)
        return;
    m_pSurface = surface;
    m_pPixels = pixels;
    m_nStride = cairo_image_surface_get_stride(surface);
    m_nWidth = width;
    m_nHeight = height;
}

void CCairoFills::Write(int left, int top, int right, int bottom, COLORREF colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_nWidth);
    bottom = std::min(bottom, m_nHeight);
    if (right <= left || bottom <= top)
        return;
    // Opaque, as a solid fill of the colour leaves it in either format.
    const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
                                static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
                                static_cast<std::uint32_t>(GetBValue(colour));
    // Whatever cairo drew since is in the pixels before they are written.
    cairo_surface_flush(m_pSurface);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(m_pPixels +
                                                     static_cast<std::ptrdiff_t>(y) * m_nStride);
        std::fill(row + left, row + right, pixel);
    }
    cairo_surface_mark_dirty_rectangle(m_pSurface, left, top, right - left, bottom - top);
}

bool CCairoFills::Add(int left, int top, int right, int bottom, COLORREF colour)
{
    if (!m_bLookedUp)
        LookUp();
    if (!m_cr)
        return false;
    if (right <= left || bottom <= top)
        return true;
    if (m_pPixels) {
        Write(left, top, right, bottom, colour);
        return true;
    }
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

bool CCairoFills::Copy(const wxPoint& to, const wxSize& size, cairo_t* source, const wxPoint& from)
{
    Flush();
    if (!m_bLookedUp)
        LookUp();
    if (!m_pPixels || !source)
        return false;
    // A 24-bit source is opaque: cairo's copy of it is its pixels as they are.
    cairo_surface_t* surface = cairo_get_target(source);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 ||
        cairo_image_surface_get_format(m_pSurface) != CAIRO_FORMAT_RGB24)
        return false;
    if (!IsPixelForPixel(surface))
        return false;
    // What lies on both surfaces, in the target's coordinates.
    const wxPoint shift = to - from;
    const wxRect copied =
        wxRect(to, size)
            .Intersect(wxRect(0, 0, m_nWidth, m_nHeight))
            .Intersect(wxRect(shift, wxSize(cairo_image_surface_get_width(surface),
                                            cairo_image_surface_get_height(surface))));
    if (copied.IsEmpty())
        return true;
    cairo_surface_flush(surface);
    cairo_surface_flush(m_pSurface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!pixels)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(copied.width) * 4;
    for (int y = copied.y; y < copied.GetBottom() + 1; ++y)
        std::memcpy(m_pPixels + static_cast<std::ptrdiff_t>(y) * m_nStride + copied.x * 4,
                    pixels + static_cast<std::ptrdiff_t>(y - shift.y) * stride +
                        (copied.x - shift.x) * 4,
                    rowBytes);
    cairo_surface_mark_dirty_rectangle(m_pSurface, copied.x, copied.y, copied.width, copied.height);
    return true;
}

void CairoBlit(cairo_t* target, const wxPoint& to, const wxSize& size, cairo_t* source,
               const wxPoint& from)
{
    if (size.x <= 0 || size.y <= 0)
        return;
    // The context's state comes back whole: nothing drawn later through the
    // DC sees this copy's source or operator.
    cairo_surface_t* surface = cairo_get_target(source);
    cairo_surface_flush(surface);
    cairo_save(target);
    cairo_new_path(target);
    cairo_rectangle(target, to.x, to.y, size.x, size.y);
    cairo_set_source_surface(target, surface, to.x - from.x, to.y - from.y);
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_NEAREST);
    cairo_set_operator(target, CAIRO_OPERATOR_OVER);
    cairo_fill(target);
    cairo_restore(target);
}
