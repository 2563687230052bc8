// The full repaint of a game: board, heads, players' fields and texts.
#include "BoardPainter.h"
#include "FontFitWnd.h"
#include "GamePlay.h"
#include "RenderCanvas.h"
#include "StatusStrip.h"
#include "StringTable.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

wxFont StripFont(wxSize* a)
{
    LogFont lf;
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    const wxFont font = CFontFitWnd::CreateFontFromLogFont(lf);
    *a = CFontFitWnd::MeasureCharA(font);
    return font;
}

class RenderGame : public testing::Test {
protected:
    void SetUp() override
    {
        m_font = StripFont(&m_a);
        m_game.m_settings.nNumberOfUsers = 4;
        m_game.m_settings.nPlaygroundSize = 1;
        for (int i = 0; i < 4; ++i)
            m_game.m_snakes[i]->playerInfo.name = "Hráč " + std::to_string(i + 1);
        m_game.NewGame();
    }

    void Paint(CRenderCanvas& canvas, int S)
    {
        m_top = 2 * m_a.y + 5;
        canvas.Draw([&](wxDC& dc) {
            CBoardPainter(dc, S, m_top)
                .PaintAll(m_game, m_font, canvas.Bitmap().GetSize(), m_strStatus, m_strLink);
        });
    }

    CRandom m_random;
    CBoard m_board;
    CGamePlay m_game{m_board, m_random, [] { return std::time_t{0}; }};
    wxFont m_font;
    wxSize m_a;
    int m_top = 0;
    std::string m_strStatus = "Start ( F2 )";
    std::string m_strLink;
};

// The painter shows the game as it is: the names computers bear are the
// window's business (GameWndTest).
TEST_F(RenderGame, EveryPlayerHasFieldsAndPaintingChangesNoName)
{
    m_game.m_snakes[2]->playerInfo.playerType = PersonPlayer;
    CRenderCanvas canvas(800, 560);
    Paint(canvas, 20);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_game.m_snakes[i]->playerInfo.name, "Hráč " + std::to_string(i + 1));

    const COLORREF colours[] = {RGB(100, 200, 255), RGB(190, 80, 100), RGB(255, 255, 100),
                                RGB(155, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        const int x = CStatusStrip::PlayerFieldX(i + 1, m_a.x) + 1;  // inside the leading space
        EXPECT_EQ(canvas.Pixel(x, 2), colours[i]) << "name of " << i + 1;
        EXPECT_EQ(canvas.Pixel(x, m_a.y + 2), colours[i]) << "score of " << i + 1;
    }
    for (int y = 2 * m_a.y; y < m_top; ++y)
        EXPECT_EQ(canvas.Pixel(CStatusStrip::PlayerFieldX(1, m_a.x) + 1, y), kBackgroundGrey) << y;
    EXPECT_EQ(canvas.Pixel(44 * m_a.x + 1, 1), kStripGrey);
}

TEST_F(RenderGame, OnlyPlayersInTheGameGetFields)
{
    m_game.m_settings.nNumberOfUsers = 2;
    CRenderCanvas canvas(800, 560);
    Paint(canvas, 20);
    EXPECT_EQ(canvas.Pixel(CStatusStrip::PlayerFieldX(2, m_a.x) + 1, 2), RGB(190, 80, 100));
    EXPECT_EQ(canvas.Pixel(CStatusStrip::PlayerFieldX(3, m_a.x) + 1, 2), kBackgroundGrey);
    EXPECT_EQ(canvas.Pixel(CStatusStrip::PlayerFieldX(4, m_a.x) + 1, m_a.y + 2), kBackgroundGrey);
    EXPECT_EQ(m_game.m_snakes[3]->playerInfo.name, "Hráč 4")
        << "a player not in the game keeps its name";
}

TEST_F(RenderGame, FoodAndSnakesAreOnTheBoard)
{
    CRenderCanvas canvas(800, 560);
    Paint(canvas, 20);
    const int px = m_game.m_nFoodX * 20, py = m_top + m_game.m_nFoodY * 20;
    EXPECT_EQ(canvas.Pixel(px + 10, py + 10), kFoodDot);
    EXPECT_EQ(canvas.Pixel(px + 1, py + 1), kFoodGround);

    int x = 0, y = 0;
    CBoardCell cell;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(m_game.m_snakes[i]->GetTail(x, y, cell));
        EXPECT_EQ(canvas.Pixel(x * 20 + 15, m_top + y * 20 + 2), cell.colour)
            << "tail of " << i + 1;
    }
}

TEST_F(RenderGame, SavesAPictureToLookAt)
{
    // GLIDEX_RENDER_PNG=path writes the full repaint, to check it by eye.
    const char* path = std::getenv("GLIDEX_RENDER_PNG");
    if (!path)
        GTEST_SKIP() << "set GLIDEX_RENDER_PNG to write the picture";
    CRenderCanvas canvas(900, 640);
    m_strLink = "Zápis do TOP SCORE zde!";
    m_game.m_snakes[0]->playerInfo.playerType = ComputerPlayer;
    m_game.m_bRunning = true;
    for (int i = 0; i < 40; ++i)
        m_game.Tick();
    Paint(canvas, 22);
    EXPECT_TRUE(canvas.Image().SaveFile(path, wxBITMAP_TYPE_PNG));
}

}  // namespace
