// The main frame: its menu, the routing of commands and menu updates to the
// game window, the first game, the layout on resize, the minimum size and the
// window icon.
#include "GameStore.h"
#include "GameWndSeams.h"
#include "GameWnd.h"
#include "MainFrame.h"
#include "MainMenu.h"
#include "ScopedLanguage.h"
#include "StatusStrip.h"
#include "StringTable.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->Create());
        m_frame->Show();
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    CGameWnd& View() { return m_frame->View(); }

    void Send(wxEvent& event)
    {
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }

    wxMenuItem* Item(int id) { return m_frame->GetMenuBar()->FindItem(id); }

    wxWeakRef<CMainFrame> m_frame;
};

struct MenuRow {
    int id;  // 0: separator
    const char* label;
};

TEST_F(MainFrameTest, HasTheMenuAsDesigned)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0).utf8_string(), "&Hra");
    EXPECT_EQ(bar->GetMenuLabel(1).utf8_string(), "&Pomoc");

    const std::vector<MenuRow> game = {
        {ID_GAME_START, "&Start\tF2"},
        {ID_GAME_PAUSE, "&Pauza\tF5"},
        {0, ""},
        {ID_PLAYERS_SETTINGS, "&Nastavení hráčů"},
        {ID_GAME_SETTINGS, "Nastavení &hry"},
        {ID_GAME_OPTIONS, "&Možnosti…"},
        {ID_NET_GAME, "Síť&ová hra…"},
        {ID_VIEW_FULLSCREEN, "&Celá obrazovka\tF11"},
        {ID_SOUND_SWITCH, "Z&vuky\tCtrl+M"},
        {0, ""},
        {ID_TOPSCORE_ENTRY, "&Zápis do TOP SCORE"},
        {ID_TOPSCORE_ALL, "Ukaž celkové &TOP SCORE "},
        {ID_TOPSCORE_TODAY, "&Ukaž dnešní TOP SCORE"},
        {ID_BEST_SCORES, "Nejlepší výs&ledky…"},
        {0, ""},
        {ID_GAME_REPLAY, "Přeh&rát záznam…"},
        {0, ""},
        {ID_APP_EXIT, "&Konec"},
    };
    const std::vector<MenuRow> help = {
        {ID_HOW_TO_PLAY, "&Jak hrát tuto hru?"},
        {ID_HELP_WINDOW, "Ná&pověda\tF1"},
        {0, ""},
        {ID_APP_ABOUT, "&O programu Glidex..."},
        {ID_HOMEPAGE, "&Navštivte naši hlavní WWW stránku."},
    };
    const std::vector<MenuRow>* menus[] = {&game, &help};
    for (int m = 0; m < 2; ++m) {
        const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
        ASSERT_EQ(items.size(), menus[m]->size()) << "menu " << m;
        int row = 0;
        for (const wxMenuItem* item : items) {
            const MenuRow& expected = (*menus[m])[row++];
            if (expected.id == 0) {
                EXPECT_TRUE(item->IsSeparator()) << "row " << row;
                continue;
            }
            EXPECT_EQ(item->GetId(), expected.id) << expected.label;
            EXPECT_EQ(item->GetItemLabel().utf8_string(), expected.label);
        }
    }
    EXPECT_TRUE(Item(ID_GAME_PAUSE)->IsCheckable());
    EXPECT_TRUE(Item(ID_GAME_PAUSE)->IsChecked()) << "until the first menu update";
    EXPECT_FALSE(Item(ID_TOPSCORE_ENTRY)->IsEnabled());
    EXPECT_EQ(m_frame->GetTitle().utf8_string(), "Glidex");
}

// The letter after a label's "&", lower-case; 0 for none.
wxUniChar Mnemonic(const wxString& label)
{
    for (std::size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return wxString(label[i + 1]).Lower()[0];
    }
    return 0;
}

// GTK activates a mnemonic only when no other enabled item of the menu has
// it: in either language no two items of a menu (nor two menus of the bar)
// share one, the start item under both its texts.
TEST(MainMenu, NoTwoItemsOfAMenuShareAMnemonic)
{
    for (const char* language : {"cs", "en"}) {
        SCOPED_TRACE(language);
        const CScopedLanguage shown(language);
        const std::unique_ptr<wxMenuBar> bar(CreateMainMenu());
        std::vector<std::vector<std::pair<int, wxString>>> menus(1);
        for (std::size_t m = 0; m < bar->GetMenuCount(); ++m) {
            menus.front().emplace_back(static_cast<int>(m), bar->GetMenuLabel(m));
            menus.emplace_back();
            for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
                if (!item->IsSeparator())
                    menus.back().emplace_back(item->GetId(), item->GetItemLabel());
        }
        menus[1].emplace_back(ID_GAME_START,
                              wxString::FromUTF8(res::LoadString(res::IDS_MENU_STOP)));
        for (const auto& items : menus)
            for (std::size_t i = 0; i < items.size(); ++i) {
                EXPECT_NE(Mnemonic(items[i].second), 0) << items[i].second.utf8_string();
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    if (items[i].first == items[j].first)
                        continue;
                    EXPECT_NE(Mnemonic(items[i].second), Mnemonic(items[j].second))
                        << items[i].second.utf8_string() << " and "
                        << items[j].second.utf8_string();
                }
            }
    }
}

TEST_F(MainFrameTest, MenuUpdatesAndCommandsReachTheGameWindow)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    bar->UpdateMenus();
    EXPECT_FALSE(Item(ID_GAME_PAUSE)->IsChecked());
    EXPECT_FALSE(Item(ID_GAME_PAUSE)->IsEnabled());
    EXPECT_TRUE(Item(ID_GAME_SETTINGS)->IsEnabled());

    View().PlayerInfo(1).name = "Tester";  // Start asks for no nickname
    wxCommandEvent start(wxEVT_MENU, ID_GAME_START);
    Send(start);
    EXPECT_TRUE(View().Game().m_bRunning);
    bar->UpdateMenus();
    EXPECT_EQ(Item(ID_GAME_START)->GetItemLabel().utf8_string(), "&Stop\tF2");
    EXPECT_TRUE(Item(ID_GAME_PAUSE)->IsEnabled());
    EXPECT_FALSE(Item(ID_GAME_SETTINGS)->IsEnabled());
    EXPECT_FALSE(Item(ID_PLAYERS_SETTINGS)->IsEnabled());

    wxCommandEvent pause(wxEVT_MENU, ID_GAME_PAUSE);
    Send(pause);
    EXPECT_TRUE(View().IsPaused());
    bar->UpdateMenus();
    EXPECT_TRUE(Item(ID_GAME_PAUSE)->IsChecked());

    wxUpdateUIEvent update(ID_GAME_START);
    Send(update);
    EXPECT_EQ(update.GetText().utf8_string(), "&Stop\tF2");
}

TEST_F(MainFrameTest, SetsUpAFirstGameAndStaysIdle)
{
    const BoardBounds& b = View().Game().Board().Bounds();
    EXPECT_EQ(b.right, 35) << "the standard playground";
    EXPECT_EQ(b.bottom, 22);
    int x, y;
    CBoardCell cell;
    EXPECT_TRUE(View().Game().Snake(1).GetHead(x, y, cell));
    EXPECT_TRUE(View().Game().Snake(2).GetHead(x, y, cell));
    EXPECT_FALSE(View().Game().m_bRunning);
    EXPECT_EQ(View().GetId(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(View().GetParent(), m_frame.get());
}

TEST_F(MainFrameTest, ResizingFillsTheClientAreaAndLaysTheWindowOut)
{
    m_frame->SetClientSize(900, 700);
    ASSERT_TRUE(PumpUntil([&] { return View().GetSize() == m_frame->GetClientSize(); }));
    const wxSize a = View().MeasureCharA();
    const StripLayout layout = CStatusStrip::ComputeLayout(View().GetClientSize(), a.x, a.y,
                                                           View().Game().Board().Bounds());
    EXPECT_GT(layout.nCellSize, 0);
    EXPECT_EQ(View().CellSize(), layout.nCellSize);
    EXPECT_EQ(View().BoardTop(), layout.nBoardTop);

    m_frame->SetClientSize(1000, 800);
    ASSERT_TRUE(PumpUntil([&] { return View().GetSize() == m_frame->GetClientSize(); }));
    EXPECT_GT(View().CellSize(), layout.nCellSize);
}

TEST_F(MainFrameTest, CannotBeMadeSmallerThanTheMinimum)
{
    EXPECT_EQ(m_frame->GetMinSize(), wxSize(kMinFrameWidth, kMinFrameHeight));
    m_frame->SetSize(300, 200);
    PumpUntil([] { return false; }, 200);
    EXPECT_GE(m_frame->GetSize().x, kMinFrameWidth);
    EXPECT_GE(m_frame->GetSize().y, kMinFrameHeight);

    SizingRect rect{10, 10, 310, 210};
    CMainFrame::LimitSizingRect(WMSZ_BOTTOMRIGHT, rect);
    EXPECT_EQ(rect, (SizingRect{10, 10, 10 + kMinFrameWidth, 10 + kMinFrameHeight}));
}

TEST_F(MainFrameTest, WindowIconComesInEverySizeOfTheIconTheme)
{
    // Each size is its own drawing of the icon, so that the title bar, the
    // task bar and the window switcher each show a sharp one: the corner is
    // transparent, the top edge dark green and the middle of the top row of
    // cells board green. The frame sets them once it is up.
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->GetIcons().IsEmpty(); }));
    EXPECT_TRUE(m_frame->GetIcon().IsOk());
    const wxIconBundle icons = m_frame->GetIcons();
    EXPECT_EQ(icons.GetIconCount(), 7u);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const wxIcon icon = icons.GetIconOfExactSize(size);
        ASSERT_TRUE(icon.IsOk());
        const wxImage image = wxBitmap(icon).ConvertToImage();
        ASSERT_EQ(image.GetSize(), wxSize(size, size));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(0, 0), 0);
        EXPECT_EQ(wxColour(image.GetRed(size / 2, 0), image.GetGreen(size / 2, 0),
                           image.GetBlue(size / 2, 0)),
                  wxColour(0x00, 0x66, 0x22));
        const int y = size / 16;  // the middle of the first row of cells
        EXPECT_EQ(wxColour(image.GetRed(size / 2, y + size / 32 + 1),
                           image.GetGreen(size / 2, y + size / 32 + 1),
                           image.GetBlue(size / 2, y + size / 32 + 1)),
                  wxColour(0x00, 0x99, 0x33));
    }
}

TEST(MainFrameOpening, ClientSizeIsThreeQuartersOfTheWorkAreaInTheBoardsProportions)
{
    const struct {
        wxSize workArea, client;
        const char* what;
    } cases[] = {
        {{1280, 1024}, {960, 666}, "tall display: the width gives the size"},
        {{1024, 768}, {768, 533}, "4:3 display"},
        {{1920, 1040}, {1123, 780}, "wide display with a panel: the height gives the size"},
        {{2560, 1440}, {1555, 1080}, "large wide display"},
        {{0, 0}, {0, 0}, "no work area"},
    };
    for (const auto& c : cases) {
        const wxSize client = CMainFrame::InitialClientSize(c.workArea);
        EXPECT_EQ(client, c.client) << c.what;
        EXPECT_LE(client.x, c.workArea.x * 3 / 4) << c.what;
        EXPECT_LE(client.y, c.workArea.y * 3 / 4) << c.what;
    }
}

TEST_F(MainFrameTest, OpensAtItsInitialSizeInTheMiddleOfTheDisplay)
{
    const wxRect work = wxGetClientDisplayRect();
    EXPECT_EQ(m_frame->GetClientSize(), CMainFrame::InitialClientSize(work.GetSize()));
    const wxRect frame = m_frame->GetRect();
    EXPECT_NEAR(frame.x - work.x, work.GetRight() - frame.GetRight(), 1);
    EXPECT_NEAR(frame.y - work.y, work.GetBottom() - frame.GetBottom(), 1);
    ASSERT_TRUE(PumpUntil([&] { return View().GetSize() == m_frame->GetClientSize(); }));
    EXPECT_GT(View().CellSize(), 20) << "larger cells than the smallest frame gives";
}

TEST_F(MainFrameTest, ExitClosesTheFrame)
{
    wxCommandEvent exit(wxEVT_MENU, ID_APP_EXIT);
    Send(exit);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(m_frame) << "the frame is gone";
}

class CountingStore : public IGameStore {
public:
    void LoadSettings(GameSettings&) override { ++loads; }
    void SaveSettings(const GameSettings&) override { ++saves; }
    void LoadProfile(int, CPlayerProfile&) override {}
    void SaveProfile(int, const CPlayerProfile&) override {}
    void LoadOnlineSettings(OnlineSettings&) override {}
    int loads = 0;
    int saves = 0;
};

TEST(MainFrameLifecycle, DestroyingTheFrameDestroysTheGameWindowOnce)
{
    CountingStore store;
    wxWeakRef<CMainFrame> frame = new CMainFrame(WithStore(store));
    EXPECT_EQ(store.loads, 1) << "the game window is built with the frame object";
    ASSERT_TRUE(frame->Create());
    frame->Show();
    frame->View().PlayerInfo(1).name = "Tester";
    wxCommandEvent start(wxEVT_MENU, ID_GAME_START);
    frame->ProcessWindowEvent(start);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
    EXPECT_EQ(store.saves, 1);
}

}  // namespace
