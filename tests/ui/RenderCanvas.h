// A memory bitmap to draw into and read back pixel by pixel.
#pragma once

#include "Colour.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

class CRenderCanvas {
public:
    CRenderCanvas(int width, int height, COLORREF ground = RGB(255, 0, 0))
        : m_bitmap(width, height, 24)
    {
        wxMemoryDC dc(m_bitmap);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(GetRValue(ground), GetGValue(ground), GetBValue(ground))));
        dc.DrawRectangle(0, 0, width, height);
    }

    // Runs draw(dc) on a memory DC over the bitmap and returns its result.
    template <class F>
    auto Draw(F draw)
    {
        m_bStale = true;
        wxMemoryDC dc(m_bitmap);
        return draw(static_cast<wxDC&>(dc));
    }

    COLORREF Pixel(int x, int y)
    {
        const wxImage& image = Image();
        return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    const wxImage& Image()
    {
        if (m_bStale) {
            m_image = m_bitmap.ConvertToImage();
            m_bStale = false;
        }
        return m_image;
    }

    const wxBitmap& Bitmap() const { return m_bitmap; }

private:
    wxBitmap m_bitmap;
    wxImage m_image;
    bool m_bStale = true;
};
