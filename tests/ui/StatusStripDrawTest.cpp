// The strip's fields on pixels: opaque and transparent text, colours and
// positions.
#include "FontFitWnd.h"
#include "RenderCanvas.h"
#include "StatusStrip.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

wxFont StripFont()
{
    LogFont lf;
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    return CFontFitWnd::CreateFontFromLogFont(lf);
}

// How many pixels of `rect` have colour `c`.
int Count(CRenderCanvas& canvas, const wxRect& rect, COLORREF c)
{
    int n = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            n += canvas.Pixel(x, y) == c;
    return n;
}

class StatusStripDraw : public testing::Test {
protected:
    void SetUp() override
    {
        m_font = StripFont();
        m_a = CFontFitWnd::MeasureCharA(m_font);
        ASSERT_GT(m_a.x, 0);
        ASSERT_GT(m_a.y, 0);
    }
    // The field of 24 characters at column 44 on line `line` (0 or 1).
    wxRect StateField(int line) const
    {
        return wxRect(44 * m_a.x, line * m_a.y, 24 * m_a.x, m_a.y);
    }

    wxFont m_font;
    wxSize m_a;
    CRenderCanvas m_canvas{900, 60, kRed};
};

TEST_F(StatusStripDraw, MeasuresLikeTheWindow)
{
    m_canvas.Draw([&](wxDC& dc) {
        CStatusStrip strip(dc, m_font);
        EXPECT_EQ(strip.CharWidth(), m_a.x);
        EXPECT_EQ(strip.CharHeight(), m_a.y);
    });
}

TEST_F(StatusStripDraw, StatusIsOpaqueBlackOnGrey)
{
    const wxRect r = m_canvas.Draw(
        [&](wxDC& dc) { return CStatusStrip(dc, m_font).ShowStatus("Start ( F2 )"); });
    EXPECT_EQ(r.GetPosition(), wxPoint(44 * m_a.x, 0));
    EXPECT_GE(r.width, 24 * m_a.x - 1);
    EXPECT_EQ(Count(m_canvas, StateField(0), kRed), 0) << "the whole field is painted";
    EXPECT_GT(Count(m_canvas, StateField(0), kStripGrey), 0);
    EXPECT_GT(Count(m_canvas, StateField(0), RGB(0, 0, 0)), 0);
    EXPECT_EQ(m_canvas.Pixel(44 * m_a.x - 1, 2), kRed);
}

TEST_F(StatusStripDraw, LinkColoursAndTransparency)
{
    const struct {
        const char* text;
        bool highlighted;
        COLORREF glyph;
    } cases[] = {{"Zápis do TOP SCORE zde!", false, kLinkColour},
                 {"Zápis do TOP SCORE zde!", true, kLinkHighlight}};
    for (const auto& c : cases) {
        CRenderCanvas canvas(900, 60, kRed);
        const wxRect r = canvas.Draw(
            [&](wxDC& dc) { return CStatusStrip(dc, m_font).ShowLink(c.text, c.highlighted); });
        EXPECT_EQ(r.GetPosition(), wxPoint(44 * m_a.x, m_a.y));
        EXPECT_GT(Count(canvas, StateField(1), c.glyph), 0) << c.highlighted;
        // Transparent: the leading space leaves the red ground as it was.
        EXPECT_EQ(canvas.Pixel(44 * m_a.x + 1, m_a.y + 1), kRed);
        EXPECT_EQ(Count(canvas, StateField(1), kStripGrey), 0);
    }

    // The empty link wipes the field: 24 opaque grey spaces.
    m_canvas.Draw([&](wxDC& dc) {
        CStatusStrip strip(dc, m_font);
        strip.ShowLink("Zápis do TOP SCORE zde!", false);
        strip.ShowLink("", false);
    });
    EXPECT_EQ(Count(m_canvas, StateField(1), kStripGrey), 24 * m_a.x * m_a.y);
}

TEST_F(StatusStripDraw, PlayerFieldsTakeTheSnakeColour)
{
    const CBoardCell cell(DirLeft, DirLeft, RGB(190, 80, 100));
    const struct {
        int player;
        int column;  // in characters
    } cases[] = {{1, 2}, {2, 12}, {3, 22}, {4, 32}, {0, 0}, {5, 0}};
    for (const auto& c : cases) {
        CRenderCanvas canvas(900, 60, kRed);
        canvas.Draw([&](wxDC& dc) {
            CStatusStrip strip(dc, m_font);
            const wxRect score = strip.DrawScorePanel(c.player, cell, 120);
            EXPECT_EQ(score.GetPosition(), wxPoint(c.column * m_a.x, m_a.y));
            const wxRect name = strip.DrawNamePanel(c.player, cell, "Eva");
            EXPECT_EQ(name.GetPosition(), wxPoint(c.column * m_a.x, 1));
        });
        const wxRect field(c.column * m_a.x, 1, 10 * m_a.x, 2 * m_a.y - 1);
        EXPECT_EQ(Count(canvas, field, kRed), 0) << c.player << ": both lines are opaque";
        EXPECT_GT(Count(canvas, field, cell.colour), 0) << c.player;
        EXPECT_GT(Count(canvas, field, RGB(0, 0, 0)), 0) << c.player;
        EXPECT_EQ(canvas.Pixel(c.column * m_a.x + 1, 0), kRed)
            << c.player << ": row 0 is left alone";
        EXPECT_EQ(canvas.Pixel(c.column * m_a.x + 1, 2 * m_a.y), kRed) << c.player;
    }
}

}  // namespace
