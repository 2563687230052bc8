// A level change holds the game for 1600 ms: during that wait the screen
// must already show "POZOR, DALŠÍ ÚROVEŇ!", drawn by a real tick.
#include "GameWnd.h"
#include "GameWndTestAccess.h"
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

// Looks at the screen at the moment the game starts waiting.
class CWatchedGameWnd : public CGameWnd {
public:
    void Wait(int) override
    {
        const int before = paints;
        CGameWnd::Wait(0);
        ++waits;
        paintedInWait = paints > before;
        statusInWait = Game().m_strStatus;
        textPixelsInWait = TextPixelsInStateField(BackBuffer(), MeasureCharA());
    }

    int paints = 0;
    int waits = 0;
    bool paintedInWait = false;
    std::string statusInWait;
    int textPixelsInWait = 0;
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
    wnd->KillTickTimer();

    // Player 1 has 10 points at 500 ms and the food lies just ahead.
    CSnake& snake = TestGame(*wnd).Snake(1);
    snake.playerInfo.score = 10;
    TestGame(*wnd).m_nFoodX = snake.headX + 1;
    TestGame(*wnd).m_nFoodY = snake.headY;
    wnd->Update();

    wxTimerEvent tick(const_cast<wxTimer&>(wnd->TickTimer()));
    wnd->ProcessWindowEvent(tick);

    EXPECT_EQ(wnd->waits, 1);
    EXPECT_EQ(wnd->statusInWait, res::LoadString(res::IDS_NEXT_LEVEL));
    EXPECT_TRUE(wnd->paintedInWait) << "the screen was repainted before the wait";
    EXPECT_GT(wnd->textPixelsInWait, 20) << "the picture shows the message";
    EXPECT_EQ(wnd->Game().m_nCurInterval, 400);
    EXPECT_EQ(snake.playerInfo.score, 12);
    wnd->Update();
    EXPECT_EQ(TextPixelsInStateField(wnd->BackBuffer(), wnd->MeasureCharA()), 0)
        << "the message is gone after the wait";

    frame->Destroy();
    wxTheApp->ProcessIdle();
}

}  // namespace
