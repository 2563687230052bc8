// A level change holds the game for 1600 ms: as the pause begins the screen
// already shows "POZOR, DALŠÍ ÚROVEŇ!", drawn by a real tick; no tick runs
// until it is over, and then the game goes on at the level's speed.
#include "GameWnd.h"
#include "GameWndSeams.h"
#include "StringTable.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>

namespace {

// Counts the black pixels of the state field, where the status text stands.
int TextPixelsInStateField(const wxBitmap& buffer, wxSize charA)
{
    const wxImage image = buffer.ConvertToImage();
    int count = 0;
    for (int y = 0; y < charA.y; ++y)
        for (int x = 44 * charA.x; x < 68 * charA.x && x < image.GetWidth(); ++x)
            count +=
                image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    return count;
}

// Counts its paints.
class CWatchedGameWnd : public CGameWnd {
public:
    int paints = 0;
};

TEST(LevelPauseTest, TheLevelMessageIsOnScreenDuringTheWait)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "level", wxDefaultPosition, wxSize(800, 600));
    auto* wnd = new CWatchedGameWnd;
    ASSERT_TRUE(wnd->Create(frame));
    wnd->Bind(wxEVT_PAINT, [wnd](wxPaintEvent& event) {
        ++wnd->paints;
        event.Skip();
    });
    wnd->Settings().nNumberOfUsers = 1;
    wnd->Settings().nSnakeSpeed = 500;
    wnd->Settings().nSnakeSound = 0;
    frame->Show();
    PumpUntil([] { return false; }, 300);  // the virtual display settles the frame's size
    wnd->OnGameStart();
    wnd->StopTickTimer();

    // Player 1 has 10 points at 500 ms and the food lies just ahead.
    CSnake& snake = TestGame(*wnd).Snake(1);
    snake.playerInfo.score = 10;
    TestGame(*wnd).m_nFoodX = snake.headX + 1;
    TestGame(*wnd).m_nFoodY = snake.headY;
    wnd->Update();

    const int paintsBefore = wnd->paints;
    wxTimerEvent tick(const_cast<wxTimer&>(wnd->TickTimer()));
    wnd->ProcessWindowEvent(tick);

    ASSERT_TRUE(wnd->IsHolding()) << "the level's pause is on";
    EXPECT_EQ(wnd->StatusText(), res::LoadString(res::IDS_NEXT_LEVEL));
    EXPECT_GT(wnd->paints, paintsBefore) << "the screen was repainted as the pause began";
    EXPECT_GT(TextPixelsInStateField(wnd->BackBuffer(), wnd->MeasureCharA()), 20)
        << "the picture shows the message";
    EXPECT_EQ(wnd->Game().m_nCurInterval, 400);
    EXPECT_EQ(snake.playerInfo.score, 12);

    // No tick runs while the pause holds.
    const int headX = snake.headX;
    const int headY = snake.headY;
    wnd->ProcessWindowEvent(tick);
    EXPECT_EQ(snake.headX, headX);
    EXPECT_EQ(snake.headY, headY);

    EXPECT_TRUE(PumpUntil([wnd] { return !wnd->IsHolding(); }, 5000));
    EXPECT_EQ(wnd->StatusText(), "");
    EXPECT_EQ(wnd->TickTimer().GetInterval(), 400) << "the game goes on at the new level";
    wnd->Update();
    EXPECT_EQ(TextPixelsInStateField(wnd->BackBuffer(), wnd->MeasureCharA()), 0)
        << "the message is gone after the pause";

    frame->Destroy();
    wxTheApp->ProcessIdle();
}

}  // namespace
