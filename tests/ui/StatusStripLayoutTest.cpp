// The strip's layout, hit test and padded texts, and the font search that
// feeds them.
#include "FontFitWnd.h"
#include "StatusStrip.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

constexpr BoardBounds kSmall{1, 19, 0, 12};
constexpr BoardBounds kStandard{1, 35, 0, 22};
constexpr BoardBounds kLarge{1, 68, 0, 42};

TEST(StatusStripLayout, CellSizeAndBoardTop)
{
    const struct {
        wxSize client;
        int cx, cy;
        BoardBounds bounds;
        int cell, top;
        const char* what;
    } cases[] = {
        {{640, 460}, 8, 16, kStandard, 17, 37, "width-limited: 640 / 36"},
        {{800, 460}, 8, 16, kStandard, 18, 37, "height-limited: 423 / 23"},
        {{720, 496}, 8, 16, kStandard, 19, 37, "one row short of 20: 459 / 23"},
        {{720, 497}, 8, 16, kStandard, 20, 37, "exact fit both ways: 720 / 36 and 460 / 23"},
        {{1920, 1080}, 24, 47, kLarge, 22, 99, "large board full screen: 981 / 43"},
        {{640, 460}, 8, 16, kSmall, 32, 37, "small board: 640 / 20"},
        {{0, 0}, 20, 39, kStandard, 0, 83, "minimised: nothing fits"},
        {{0, 0}, 0, 0, kStandard, 0, 5, "minimised with a font measuring 0 x 0"},
        {{800, 5}, 0, 0, kStandard, 0, 5, "no height left: 800 / 0"},
        {{800, 460}, 0, 0, kStandard, 19, 5, "a font measuring 0 x 0 in a real window"},
    };
    for (const auto& c : cases) {
        const StripLayout layout = CStatusStrip::ComputeLayout(c.client, c.cx, c.cy, c.bounds);
        EXPECT_EQ(layout.nCellSize, c.cell) << c.what;
        EXPECT_EQ(layout.nBoardTop, c.top) << c.what;
    }
}

TEST(StatusStripLayout, HitTestLinkIsStrictlyInsideTheField)
{
    // cx 8, cy 16: the field spans x 352..544 and y 16..32, edges excluded.
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {353, 17, true},  {543, 31, true},  {400, 20, true},  {352, 20, false}, {544, 20, false},
        {400, 16, false}, {400, 32, false}, {100, 20, false}, {400, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStatusStrip::HitTestLink(c.x, c.y, 8, 16), c.hit) << c.x << "," << c.y;
    EXPECT_FALSE(CStatusStrip::HitTestLink(0, 0, 0, 0));
}

TEST(StatusStripLayout, PlayerFieldsStartEveryTenCharacters)
{
    const int expected[] = {0, 16, 96, 176, 256, 0, 0};  // players 0..4, 5, 6 with cx = 8
    for (int player = 0; player <= 6; ++player)
        EXPECT_EQ(CStatusStrip::PlayerFieldX(player, 8), expected[player]) << player;
    EXPECT_EQ(CStatusStrip::PlayerFieldX(-1, 8), 0);
}

TEST(StatusStripLayout, FieldTextsArePaddedToTheirWidth)
{
    const struct {
        wxString actual, expected;
    } cases[] = {
        {CStatusStrip::ScoreFieldText(0), "        0 "},
        {CStatusStrip::ScoreFieldText(2450), "     2450 "},
        {CStatusStrip::ScoreFieldText(-7), "       -7 "},
        {CStatusStrip::ScoreFieldText(1234567890), "1234567890 "},  // runs into the next field
        {CStatusStrip::NameFieldText("123456789"), " 123456789"},
        {CStatusStrip::NameFieldText("Počítač"), wxString::FromUTF8(" Počítač  ")},
        {CStatusStrip::NameFieldText("Bartoloměj Z."), wxString::FromUTF8(" Bartoloměj Z.")},
        {CStatusStrip::NameFieldText(""), "          "},
        {CStatusStrip::StateFieldText(""), wxString(' ', 24)},
        {CStatusStrip::StateFieldText("Start ( F2 )"), " Start ( F2 )           "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    // Each of the game's messages covers the whole 24-character field, so
    // it wipes whichever of them stood there before.
    for (const char* text : {"Zápis do TOP SCORE zde!", "Pauza - konec  ( F5 )",
                             "KONEC HRY! Hráč č.: 1", "POZOR, DALŠÍ ÚROVEŇ!", "Start ( F2 )"})
        EXPECT_EQ(CStatusStrip::StateFieldText(text).length(), 24u) << text;
}

class StatusStripFont : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "font");
        m_wnd = new CFontFitWnd(m_frame);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    void SetClient(int w, int h)
    {
        m_frame->SetClientSize(w, h);
        m_wnd->SetSize(0, 0, w, h);
        PumpUntil([&] { return m_wnd->GetClientSize() == wxSize(w, h); }, 1000);
    }

    wxFrame* m_frame = nullptr;
    CFontFitWnd* m_wnd = nullptr;
};

TEST_F(StatusStripFont, FitFontPicksTheLargestHeightThatFits)
{
    for (const wxSize client : {wxSize(640, 460), wxSize(1000, 700), wxSize(533, 400)}) {
        SetClient(client.x, client.y);
        ASSERT_EQ(m_wnd->GetClientSize(), client);
        m_wnd->FitFont("Courier New", 12, 70);

        const LogFont& lf = m_wnd->GetLogFont();
        EXPECT_EQ(lf.lfFaceName, "Courier New");
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_EQ(lf.lfCharSet, EASTEUROPE_CHARSET);
        EXPECT_EQ(lf.lfPitchAndFamily, 0x31);
        EXPECT_EQ(lf.lfHeight, m_wnd->FontHeight());
        ASSERT_LT(m_wnd->FontHeight(), 0) << "an ordinary window fits a character height";
        EXPECT_EQ(m_wnd->GetFont(), m_wnd->Font());

        const wxSize a = m_wnd->MeasureCharA();
        EXPECT_GT(a.x, 0);
        EXPECT_LE(70 * a.x, client.x);
        EXPECT_LE(12 * a.y, client.y);

        // One pixel more of character height would not fit.
        LogFont bigger = lf;
        bigger.lfHeight = lf.lfHeight - 1;
        const wxSize b = CFontFitWnd::MeasureCharA(CFontFitWnd::CreateFontFromLogFont(bigger));
        EXPECT_TRUE(70 * b.x > client.x || 12 * b.y > client.y) << client.x << "x" << client.y;
    }
}

// The search halves the range of character heights: that gives the walk's
// answer only while "A" never shrinks as the character height grows.
TEST_F(StatusStripFont, CharacterAGrowsWithTheCharacterHeight)
{
    m_wnd->FitFont("Courier New", 12, 70);
    LogFont lf = m_wnd->GetLogFont();
    wxSize previous(0, 0);
    for (lf.lfHeight = -1; lf.lfHeight >= -40; --lf.lfHeight) {
        const wxSize a = CFontFitWnd::MeasureCharA(CFontFitWnd::CreateFontFromLogFont(lf));
        EXPECT_GE(a.x, previous.x) << "character height " << -lf.lfHeight;
        EXPECT_GE(a.y, previous.y) << "character height " << -lf.lfHeight;
        previous = a;
    }
}

TEST_F(StatusStripFont, SearchFindsWhatAWalkOverEveryHeightFinds)
{
    // The first height from -40 upward with which 12 lines of 70 "A" fit.
    const auto walk = [&](const wxSize& client) {
        LogFont lf = m_wnd->GetLogFont();
        for (lf.lfHeight = -40; lf.lfHeight < 40; ++lf.lfHeight) {
            const wxSize a = CFontFitWnd::MeasureCharA(CFontFitWnd::CreateFontFromLogFont(lf));
            if (12 * a.y <= client.y && 70 * a.x <= client.x)
                return lf.lfHeight;
        }
        return 40;
    };
    for (const wxSize client :
         {wxSize(1000, 700), wxSize(2000, 1400), wxSize(700, 1000), wxSize(533, 400),
          wxSize(300, 200), wxSize(120, 40), wxSize(10, 10), wxSize(0, 0)}) {
        SetClient(client.x, client.y);
        ASSERT_EQ(m_wnd->GetClientSize(), client);
        m_wnd->FitFont("Courier New", 12, 70);
        EXPECT_EQ(m_wnd->FontHeight(), walk(client)) << client.x << "x" << client.y;
        EXPECT_EQ(m_wnd->GetLogFont().lfHeight, std::min(m_wnd->FontHeight(), 39));
        EXPECT_EQ(m_wnd->MeasureCharA(), CFontFitWnd::MeasureCharA(m_wnd->Font()));
        EXPECT_EQ(m_wnd->GetFont(), m_wnd->Font());
    }
}

TEST_F(StatusStripFont, EmptyClientAreaEndsWithCellSizeZero)
{
    SetClient(0, 0);
    m_wnd->FitFont("Courier New", 12, 70);
    EXPECT_GT(m_wnd->FontHeight(), 0) << "no character height fits an empty window";
    EXPECT_LT(m_wnd->FontHeight(), 40);
    const wxSize a = m_wnd->MeasureCharA();
    const StripLayout layout =
        CStatusStrip::ComputeLayout(m_wnd->GetClientSize(), a.x, a.y, kStandard);
    EXPECT_EQ(layout.nCellSize, 0);

    // Restoring the window gives the previous layout back.
    SetClient(640, 460);
    m_wnd->FitFont("Courier New", 12, 70);
    EXPECT_LT(m_wnd->FontHeight(), 0);
}

}  // namespace
