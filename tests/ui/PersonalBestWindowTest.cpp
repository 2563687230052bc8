// A game over in the window offers the persons' scores to their personal
// bests; a best beaten is told on the strip after the game-over text, and
// only while that text still stands.
#include "GameWnd.h"
#include "GameWndFixture.h"
#include "GameWndSeams.h"
#include "StringTable.h"
#include "VirtualKeys.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

class CFakeBests : public IBestsStore {
public:
    CPersonalBests Load() override { return {}; }
    bool Offer(const BestKey& key, int score) override
    {
        offers.push_back(key.strName + " size " + std::to_string(key.nPlayground) + " players " +
                         std::to_string(key.nPlayers) + ": " + std::to_string(score));
        return beats;
    }
    bool beats = true;
    std::vector<std::string> offers;
};

class PersonalBestWindowTest : public CGameWndFixture {
protected:
    void SetUp() override
    {
        GameServices services;
        services.pBests = &m_bests;
        ASSERT_NO_FATAL_FAILURE(OpenWindow(services));
    }

    void TearDown() override
    {
        TestGame(*m_wnd).m_bRunning = false;
        CGameWndFixture::TearDown();
    }

    // Starts a game of player 1 (a person) and a computer, and turns player
    // 1 up into the wall until the game is over.
    void PlayUntilOver()
    {
        TestGame(*m_wnd).Snake(1).playerInfo.name = "Eva";
        KeyDown(WXK_F2);
        ASSERT_TRUE(m_wnd->IsRunning());
        KeyDown(WXK_UP);
        for (int tick = 0; tick < 1000 && m_wnd->IsRunning(); ++tick)
            FireTickTimer(*m_wnd);
        ASSERT_FALSE(m_wnd->IsRunning());
    }

    CFakeBests m_bests;
};

TEST_F(PersonalBestWindowTest, ABeatenBestIsToldAfterTheGameOverText)
{
    PlayUntilOver();
    const CPlayerInfo& eva = m_wnd->Game().Snake(1).playerInfo;
    const std::vector<std::string> offers = {"Eva size 1 players 2: " + std::to_string(eva.score)};
    EXPECT_EQ(m_bests.offers, offers) << "the person's score only";
    const std::string over = m_wnd->StatusText();
    EXPECT_EQ(over, res::FormatString(res::IDS_GAME_OVER, 1));
    EXPECT_TRUE(m_wnd->Timer(PlayTimer::Record).IsRunning());
    FireTimer(*m_wnd, m_wnd->Timer(PlayTimer::Record));
    EXPECT_EQ(m_wnd->StatusText(), "Nový osobní rekord!");
}

TEST_F(PersonalBestWindowTest, NoRecordOrANewStartTellsNothing)
{
    m_bests.beats = false;
    PlayUntilOver();
    EXPECT_EQ(m_bests.offers.size(), 1u);
    EXPECT_FALSE(m_wnd->Timer(PlayTimer::Record).IsRunning());

    m_bests.beats = true;
    PlayUntilOver();
    KeyDown(WXK_F2);  // the next game starts before the record is told
    FireTimer(*m_wnd, m_wnd->Timer(PlayTimer::Record));
    EXPECT_NE(m_wnd->StatusText(), "Nový osobní rekord!");
    KeyDown(WXK_F2);  // stopped: no game over, no offer
    EXPECT_EQ(m_bests.offers.size(), 2u);
}

// "Nejlepší výsledky…" opens the table's dialog on the game's playground
// size, with the persons' nicknames to mark.
TEST_F(PersonalBestWindowTest, TheTablesDialogGetsThePlaygroundAndThePersonsNames)
{
    int shownSize = -1;
    std::vector<std::string> shownNames;
    GameDialogs dialogs;
    dialogs.bestScores = [&](int playground, const std::vector<std::string>& names) {
        shownSize = playground;
        shownNames = names;
    };
    m_wnd->SetDialogs(std::move(dialogs));
    m_wnd->Settings().nPlaygroundSize = 2;
    TestGame(*m_wnd).Snake(1).playerInfo.name = "Eva";
    TestGame(*m_wnd).Snake(3).playerInfo.playerType = PersonPlayer;
    TestGame(*m_wnd).Snake(3).playerInfo.name = "Petr";
    wxCommandEvent command(wxEVT_MENU, ID_BEST_SCORES);
    m_wnd->ProcessWindowEvent(command);
    EXPECT_EQ(shownSize, 2);
    EXPECT_EQ(shownNames, (std::vector<std::string>{"Eva", "Petr"}));
}

}  // namespace
