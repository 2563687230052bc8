// The texture tile and its tiling on the client-origin grid.
#include "RenderCanvas.h"
#include "Texture.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 200 source whose pixel (x, y) is RGB(x, y, 7): every target pixel
// then names the source pixel it came from.
wxBitmap CoordinateBitmap(int w = 200, int h = 200)
{
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, x, y, 7);
    return wxBitmap(image);
}

TEST(RenderTexture, TileIsGreenWithGreyLetteringAcrossEveryEdge)
{
    const wxBitmap& tile = BoardTexture();
    ASSERT_TRUE(tile.IsOk());
    const wxImage image = tile.ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 200);
    ASSERT_EQ(image.GetHeight(), 200);

    int green = 0, grey = 0;
    bool edgeGrey[4] = {false, false, false, false};  // left, right, top, bottom
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if (c == RGB(0, 153, 51)) {
                ++green;
                continue;
            }
            ASSERT_TRUE(c == RGB(119, 119, 119) || c == RGB(128, 128, 128)) << std::hex << c;
            ++grey;
            edgeGrey[0] |= x == 0;
            edgeGrey[1] |= x == 199;
            edgeGrey[2] |= y == 0;
            edgeGrey[3] |= y == 199;
        }
    EXPECT_GT(green, 36000);
    EXPECT_GT(grey, 500);
    for (bool crosses : edgeGrey)
        EXPECT_TRUE(crosses);
}

TEST(RenderTexture, PiecesFollowTheClientOriginGrid)
{
    const wxBitmap source = CoordinateBitmap();
    const struct {
        int left, top, right, bottom;
    } rects[] = {
        {195, 40, 210, 55},  // a cell split at x = 200: columns 195..199, then 0..9
        {30, 190, 45, 205},  // split at y = 200
        {150, 180, 630,
         430},  // wider and taller than the tile: several pieces per row, several rows
        {400, 400, 415, 415},  // starting exactly on a seam
    };
    for (const auto& r : rects) {
        CRenderCanvas canvas(700, 500);
        EXPECT_TRUE(canvas.Draw([&](wxDC& dc) {
            return CBitmapTiler(dc).TileBitmap(source, r.left, r.top, r.right, r.bottom);
        }));
        for (int y = r.top - 1; y <= r.bottom; ++y)
            for (int x = r.left - 1; x <= r.right; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const COLORREF expected = inside ? RGB(x % 200, y % 200, 7) : RGB(255, 0, 0);
                ASSERT_EQ(canvas.Pixel(x, y), expected)
                    << x << "," << y << " of " << r.left << "," << r.top;
            }
    }
}

TEST(RenderTexture, SizeIsReadFromTheBitmap)
{
    const wxBitmap source = CoordinateBitmap(64, 48);
    CRenderCanvas canvas(200, 120);
    canvas.Draw([&](wxDC& dc) { return CBitmapTiler(dc).TileBitmap(source, 60, 40, 140, 100); });
    for (int y = 40; y < 100; ++y)
        for (int x = 60; x < 140; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), RGB(x % 64, y % 48, 7)) << x << "," << y;
}

TEST(RenderTexture, EmptyRectanglesAndMissingBitmaps)
{
    const wxBitmap source = CoordinateBitmap();
    CRenderCanvas canvas(50, 50);
    canvas.Draw([&](wxDC& dc) {
        CBitmapTiler tiler(dc);
        EXPECT_TRUE(tiler.TileBitmap(source, 10, 10, 10, 30));  // zero width
        EXPECT_TRUE(tiler.TileBitmap(source, 10, 30, 30, 10));  // bottom above top
        EXPECT_FALSE(tiler.TileBitmap(wxNullBitmap, 0, 0, 50, 50));
        return 0;
    });
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), RGB(255, 0, 0)) << x << "," << y;
}

}  // namespace
