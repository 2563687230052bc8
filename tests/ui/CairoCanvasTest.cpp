// Fills and copies straight on the cairo context under a DC give the pixels
// the DC's own rectangles and Blit give, whatever the order, the overlaps
// and the colours, and so do copies straight between two images' pixels; a
// DC without cairo is left to its own calls.
#include "CairoCanvas.h"
#include "RenderCanvas.h"
#include "Texture.h"

#include <gtest/gtest.h>
#include <wx/dcsvg.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct FillStep {
    int left;
    int top;
    int right;
    int bottom;
    COLORREF colour;
};

struct FillCase {
    std::string name;
    std::vector<FillStep> steps;
};

constexpr COLORREF kA = RGB(100, 200, 255);
constexpr COLORREF kB = RGB(0, 0, 0);
constexpr COLORREF kC = RGB(60, 160, 215);

// A case prints as its name, so that its test's name stays the same.
void PrintTo(const FillCase& fillCase, std::ostream* os) { *os << fillCase.name; }

const std::vector<FillCase>& FillCases()
{
    static const std::vector<FillCase> cases = {
        {"OneRectangle", {{3, 4, 20, 9, kA}}},
        {"OneColourSideBySide", {{0, 0, 10, 10, kA}, {10, 0, 20, 10, kA}, {0, 10, 20, 12, kA}}},
        {"OneColourOverlapping", {{2, 2, 12, 12, kA}, {8, 8, 18, 18, kA}}},
        // A later colour covers an earlier one, then the first comes back over it.
        {"LaterColoursCoverEarlierOnes",
         {{0, 0, 20, 20, kA}, {5, 0, 6, 20, kB}, {0, 14, 20, 20, kC}, {4, 4, 8, 8, kA}}},
        // The segment shapes: ground, a centre line bent at the middle, two bands.
        {"CornerSegment",
         {{20, 20, 40, 40, kA},
          {31, 30, 41, 31, kB},
          {30, 20, 31, 31, kB},
          {20, 33, 40, 40, kC},
          {20, 20, 26, 40, kC}}},
        {"PastTheEdges", {{-5, -3, 10, 8, kA}, {40, 30, 60, 50, kB}, {-2, 20, 50, 22, kC}}},
        {"EmptyRectanglesDrawNothing",
         {{5, 5, 5, 15, kA}, {5, 5, 15, 5, kB}, {9, 9, 3, 3, kC}, {1, 1, 2, 2, kB}}},
    };
    return cases;
}

class CairoFillsTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(CairoFillsTest, SameAsTheDCsOwnFills)
{
    const int width = 48;
    const int height = 44;
    // Unclipped the fills are written into the pixels; a clip leaves them
    // to cairo's own fills, a colour's in a row together.
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "unclipped");
        const auto clip = [&](wxDC& dc) {
            if (clipped)
                dc.SetClippingRegion(1, 2, width - 4, height - 3);
        };
        CRenderCanvas byDC(width, height);
        CRenderCanvas byCairo(width, height);
        byDC.Draw([&](wxDC& dc) {
            clip(dc);
            dc.SetPen(*wxTRANSPARENT_PEN);
            for (const FillStep& s : GetParam().steps) {
                if (s.right <= s.left || s.bottom <= s.top)
                    continue;
                dc.SetBrush(wxBrush(
                    wxColour(GetRValue(s.colour), GetGValue(s.colour), GetBValue(s.colour))));
                dc.DrawRectangle(s.left, s.top, s.right - s.left, s.bottom - s.top);
            }
        });
        byCairo.Draw([&](wxDC& dc) {
            clip(dc);
            CCairoFills fills(dc);
            for (const FillStep& s : GetParam().steps)
                EXPECT_TRUE(fills.Add(s.left, s.top, s.right, s.bottom, s.colour))
                    << "a memory DC draws through cairo";
            fills.Flush();
        });
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (byDC.Pixel(x, y) != byCairo.Pixel(x, y) && differing++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, CairoFillsTest, ::testing::ValuesIn(FillCases()),
                         [](const ::testing::TestParamInfo<FillCase>& test) {
                             return test.param.name;
                         });

TEST(CairoFills, TheLastColoursFillsEndWithTheirObject)
{
    CRenderCanvas canvas(10, 10);
    canvas.Draw([&](wxDC& dc) {
        CCairoFills fills(dc);
        fills.Add(0, 0, 4, 4, kA);
        fills.Add(0, 5, 4, 9, kB);
    });
    EXPECT_EQ(canvas.Pixel(1, 1), kA);
    EXPECT_EQ(canvas.Pixel(1, 6), kB);
    EXPECT_EQ(canvas.Pixel(6, 6), RGB(255, 0, 0));
}

struct BlitCase {
    wxPoint to;
    wxSize size;
    wxPoint from;
};

TEST(CairoBlit, CopiesAsTheDCsBlitDoes)
{
    // A source with no two pixels alike in a row or a column.
    const int side = 16;
    wxBitmap pattern(side, side, 24);
    {
        wxMemoryDC dc(pattern);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                dc.SetBrush(wxBrush(wxColour(16 * x, 16 * y, 128)));
                dc.DrawRectangle(x, y, 1, 1);
            }
    }
    const BlitCase cases[] = {
        {{0, 0}, {16, 16}, {0, 0}},  {{5, 3}, {7, 4}, {2, 9}}, {{20, 1}, {3, 12}, {13, 0}},
        {{1, 17}, {16, 1}, {0, 15}}, {{9, 9}, {0, 5}, {1, 1}},
    };
    for (const BlitCase& c : cases) {
        CRenderCanvas byDC(40, 24);
        CRenderCanvas byCairo(40, 24);
        wxMemoryDC source;
        source.SelectObjectAsSource(pattern);
        // An empty copy leaves the picture as it is; wx's own Blit is not
        // asked for one (its cairo path keeps a pattern it never frees).
        byDC.Draw([&](wxDC& dc) {
            if (c.size.x > 0 && c.size.y > 0)
                dc.Blit(c.to, c.size, &source, c.from, wxCOPY);
        });
        byCairo.Draw([&](wxDC& dc) {
            ASSERT_NE(CairoOf(dc), nullptr);
            ASSERT_NE(CairoOf(source), nullptr);
            CairoBlit(CairoOf(dc), c.to, c.size, CairoOf(source), c.from);
        });
        // The same straight between the pixels: both are 24-bit images.
        CRenderCanvas byPixels(40, 24);
        byPixels.Draw([&](wxDC& dc) {
            CCairoFills fills(dc);
            EXPECT_TRUE(fills.Copy(c.to, c.size, CairoOf(source), c.from));
        });
        int differing = 0;
        int differingPixels = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) {
                differing += byDC.Pixel(x, y) != byCairo.Pixel(x, y);
                differingPixels += byDC.Pixel(x, y) != byPixels.Pixel(x, y);
            }
        EXPECT_EQ(differing, 0) << "to (" << c.to.x << ", " << c.to.y << ") size " << c.size.x
                                << " x " << c.size.y << " from (" << c.from.x << ", " << c.from.y
                                << ")";
        EXPECT_EQ(differingPixels, 0) << "straight, to (" << c.to.x << ", " << c.to.y << ")";
    }
}

TEST(CairoBlit, TheBoardTextureIsCopiedStraight)
{
    CTextureSource texture;
    ASSERT_TRUE(texture.IsOk());
    CRenderCanvas canvas(40, 24);
    canvas.Draw([&](wxDC& dc) {
        CCairoFills fills(dc);
        EXPECT_TRUE(fills.Copy({3, 2}, {10, 10}, CairoOf(texture.DC()), {0, 0}))
            << "the texture is no 24-bit image: every cell erased goes through cairo";
    });
}

TEST(CairoCanvas, ADCWithoutCairoIsLeftToItsOwnCalls)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "glidex-cairo-canvas-test.svg").string();
    {
        wxSVGFileDC dc(path, 10, 10);
        EXPECT_EQ(CairoOf(dc), nullptr);
        CCairoFills fills(dc);
        EXPECT_FALSE(fills.Add(0, 0, 4, 4, kA));
    }
    std::filesystem::remove(path);
}

}  // namespace
