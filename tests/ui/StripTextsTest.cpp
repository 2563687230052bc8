// Every text the strip's fields show, in each language, on pixels: each
// stays inside its field, and the field's wipe leaves nothing of it.
#include "FontFitWnd.h"
#include "NetLinkLabel.h"
#include "RenderCanvas.h"
#include "ScopedLanguage.h"
#include "StatusStrip.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

constexpr NetLink kOk = NetLink::Good;
constexpr NetLink kWait = NetLink::Waiting;
constexpr NetLink kGone = NetLink::Dropped;

// Remote slots of a running network game: three or four of them (this
// machine only watching), each state in each slot's place.
const std::vector<NetSlotLink> kNetSlots[] = {
    {{2, kOk}, {3, kWait}, {4, kGone}},
    {{2, kWait}, {3, kWait}, {4, kWait}},
    {{1, kOk}, {2, kOk}, {3, kOk}, {4, kOk}},
    {{1, kWait}, {2, kGone}, {3, kWait}, {4, kGone}},
    {{1, kWait}, {2, kWait}, {3, kGone}, {4, kWait}},
};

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
    for (bool host : {true, false})
        texts.push_back({NetLinkLabel(false, host, {}), Field::Link});
    for (const std::vector<NetSlotLink>& slots : kNetSlots)
        texts.push_back({NetLinkLabel(true, false, slots), Field::Link});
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

// Each remote slot stays on the strip: by itself where all fit, else the
// slots out of step by their state.
TEST(StripTexts, NetLinkLabelNamesEverySlotOutOfStep)
{
    const CScopedLanguage shown("cs");
    const char* const expected[] = {
        "Síť: 2:ok 3:čeká 4:pryč", "Síť: čeká 2,3,4",        "Síť: ok",
        "Síť: čeká 1,3 pryč 2,4",  "Síť: čeká 1,2,4 pryč 3",
    };
    static_assert(std::size(expected) == std::size(kNetSlots));
    for (std::size_t i = 0; i < std::size(kNetSlots); ++i)
        EXPECT_EQ(NetLinkLabel(true, true, kNetSlots[i]), expected[i]) << i;
    EXPECT_EQ(NetLinkLabel(true, true, {{1, NetLink::Local}, {3, kOk}}), "Síť: 3:ok");
}

}  // namespace
