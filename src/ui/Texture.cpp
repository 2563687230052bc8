#include "Texture.h"

#include "BoardTexturePng.h"

#include <wx/dcmemory.h>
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

bool CBitmapTiler::DrawBitmap(int left, int top, int right, int bottom)
{
    return TileBitmap(BoardTexture(), left, top, right, bottom);
}

bool CBitmapTiler::TileBitmap(const wxBitmap& bitmap, int left, int top, int right, int bottom)
{
    if (!bitmap.IsOk())
        return false;
    const int w = bitmap.GetWidth();
    const int h = bitmap.GetHeight();
    if (w <= 0 || h <= 0)
        return false;
    if (right <= left || bottom <= top)
        return true;

    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    for (int y = top; y < bottom;) {
        const int rowEnd = std::min(NextMultiple(y, h), bottom);
        for (int x = left; x < right;) {
            const int pieceEnd = std::min(NextMultiple(x, w), right);
            m_pDC->Blit(x, y, pieceEnd - x, rowEnd - y, &source, Mod(x, w), Mod(y, h), wxCOPY);
            x = pieceEnd;
        }
        y = rowEnd;
    }
    source.SelectObjectAsSource(wxNullBitmap);
    return true;
}
