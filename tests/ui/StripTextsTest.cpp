// Every text the strip's fields show, in each language, on pixels: each
// stays inside its field, and the field's wipe leaves nothing of it.
#include "FontFitWnd.h"
#include "RenderCanvas.h"
#include "ScopedLanguage.h"
#include "StatusStrip.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

enum class Field { State, Link, Name };

struct FieldText {
    std::string text;
    Field field;
};

// The texts as the game fills them in, in the language set now.
std::vector<FieldText> FieldTexts()
{
    using namespace res;
    std::vector<FieldText> texts = {
        {LoadString(IDS_START_HINT), Field::State},   {LoadString(IDS_PAUSED), Field::State},
        {LoadString(IDS_NEXT_LEVEL), Field::State},   {LoadString(IDS_NEW_RECORD), Field::State},
        {LoadString(IDS_TOPSCORE_LINK), Field::Link}, {LoadString(IDS_REPLAY_PAUSED), Field::Link},
        {LoadString(IDS_REPLAY_END), Field::Link},    {LoadString(IDS_COMPUTER), Field::Name},
    };
    for (int n = 1; n <= 4; ++n) {
        texts.push_back({FormatString(IDS_GAME_OVER, n), Field::State});
        texts.push_back({FormatString(IDS_PAD_GONE, n), Field::State});
        texts.push_back({FormatString(IDS_PLAYER_N, n), Field::Name});
    }
    for (int speed : {1, 2, 4})
        texts.push_back({FormatString(IDS_REPLAY_RUNNING, speed), Field::Link});
    return texts;
}

wxFont StripFont(int height)
{
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    return CFontFitWnd::CreateFontFromLogFont(lf);
}

// How many pixels of `rect` do not have colour `c`.
int CountOther(CRenderCanvas& canvas, const wxRect& rect, COLORREF c)
{
    int n = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            n += canvas.Pixel(x, y) != c;
    return n;
}

TEST(StripTexts, EveryTextFitsItsFieldAndItsWipeLeavesNothing)
{
    const CBoardCell cell(DirLeft, DirLeft, RGB(190, 80, 100));
    for (const char* language : {"cs", "en"})
        for (int height : {-14, -31}) {
            const CScopedLanguage shown(language);
            const wxFont font = StripFont(height);
            const wxSize a = CFontFitWnd::MeasureCharA(font);
            ASSERT_GT(a.x, 0);
            const int width = (kStateColumn + kStateWidth + 8) * a.x;
            for (const FieldText& t : FieldTexts()) {
                SCOPED_TRACE(testing::Message()
                             << language << " " << height << " \"" << t.text << "\"");
                CRenderCanvas canvas(width, 2 * a.y, kRed);
                const int line = t.field == Field::Link ? a.y : 0;
                // Right of the field: the next player's field, or the strip's end.
                const wxRect beyond = t.field == Field::Name
                                          ? wxRect(12 * a.x, 0, 10 * a.x, a.y)
                                          : wxRect((kStateColumn + kStateWidth) * a.x, line,
                                                   width - (kStateColumn + kStateWidth) * a.x, a.y);
                canvas.Draw([&](wxDC& dc) {
                    CStatusStrip strip(dc, font);
                    switch (t.field) {
                    case Field::State: strip.ShowStatus(t.text); break;
                    case Field::Link:
                        strip.ShowLink("", false);
                        strip.ShowLink(t.text, false);
                        break;
                    case Field::Name: strip.DrawNamePanel(1, cell, t.text); break;
                    }
                });
                EXPECT_EQ(CountOther(canvas, beyond, kRed), 0) << "drawn beyond its field";
                if (t.field == Field::Name)
                    continue;
                canvas.Draw([&](wxDC& dc) {
                    CStatusStrip strip(dc, font);
                    if (t.field == Field::State)
                        strip.ShowStatus("");
                    else
                        strip.ShowLink("", false);
                });
                const wxRect field(kStateColumn * a.x, line, kStateWidth * a.x, a.y);
                EXPECT_EQ(CountOther(canvas, field, kStripGrey), 0) << "the wipe misses some";
                EXPECT_EQ(CountOther(canvas, beyond, kRed), 0);
            }
        }
}

}  // namespace
