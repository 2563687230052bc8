#include "Texture.h"

#include "BoardTexturePng.h"
#include "CairoCanvas.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

wxBitmap LoadTexture()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(kBoardTexturePng, kBoardTexturePngSize);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image);
}

// The first multiple of `step` above `value` (floor division, so negative
// coordinates tile the same way as positive ones).
int NextMultiple(int value, int step)
{
    const int q = value / step - ((value % step) < 0 ? 1 : 0);
    return (q + 1) * step;
}

int Mod(int value, int step)
{
    const int r = value % step;
    return r < 0 ? r + step : r;
}

}  // namespace

const wxBitmap& BoardTexture()
{
    static const wxBitmap texture = LoadTexture();
    return texture;
}

CTextureSource::CTextureSource()
{
    const wxBitmap& texture = BoardTexture();
    if (texture.IsOk() && texture.GetWidth() > 0 && texture.GetHeight() > 0) {
        m_dc.SelectObjectAsSource(texture);
        m_size = texture.GetSize();
    }
}

bool CBitmapTiler::DrawBitmap(int left, int top, int right, int bottom)
{
    if (m_pTexture) {
        if (!m_pTexture->IsOk())
            return false;
        return TileFrom(m_pTexture->DC(), m_pTexture->Size(), left, top, right, bottom);
    }
    return TileBitmap(BoardTexture(), left, top, right, bottom);
}

bool CBitmapTiler::TileBitmap(const wxBitmap& bitmap, int left, int top, int right, int bottom)
{
    if (!bitmap.IsOk())
        return false;
    const wxSize tile = bitmap.GetSize();
    if (tile.x <= 0 || tile.y <= 0)
        return false;
    if (right <= left || bottom <= top)
        return true;

    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    TileFrom(source, tile, left, top, right, bottom);
    source.SelectObjectAsSource(wxNullBitmap);
    return true;
}

bool CBitmapTiler::TileFrom(wxDC& source, const wxSize& tile, int left, int top, int right,
                            int bottom)
{
    const int w = tile.x;
    const int h = tile.y;
    if (w <= 0 || h <= 0)
        return false;
    // Straight between the cairo contexts when both DCs have one.
    cairo_t* crTarget = CairoOf(*m_pDC);
    cairo_t* crSource = crTarget ? CairoOf(source) : nullptr;
    for (int y = top; y < bottom;) {
        const int rowEnd = std::min(NextMultiple(y, h), bottom);
        for (int x = left; x < right;) {
            const int pieceEnd = std::min(NextMultiple(x, w), right);
            const wxPoint to(x, y);
            const wxSize size(pieceEnd - x, rowEnd - y);
            const wxPoint from(Mod(x, w), Mod(y, h));
            const bool straight = m_pFills && m_pFills->Copy(to, size, crSource, from);
            if (!straight && crSource)
                CairoBlit(crTarget, to, size, crSource, from);
            else if (!straight)
                m_pDC->Blit(to, size, &source, from, wxCOPY);
            x = pieceEnd;
        }
        y = rowEnd;
    }
    return true;
}
