// "Zvolte hráče": rows shown and hidden with the count, the type handlers
// (profile reload, free scheme, the row's button), the row buttons opening
// the player settings dialog, what OK writes and what stays done after
// Cancel, and its template.
#include "ChoosePlayersDlg.h"
#include "DialogTestSupport.h"
#include "KeyMap.h"
#include "PlayerSettingsDlg.h"
#include "Snake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kButton[] = {0, IDC_SETTINGS_1, IDC_SETTINGS_1 + 1, IDC_SETTINGS_1 + 2,
                           IDC_SETTINGS_1 + 3};
constexpr int kType[] = {0, IDC_TYPE_1, IDC_TYPE_1 + 1, IDC_TYPE_1 + 2, IDC_TYPE_1 + 3};
constexpr int kLabel[] = {0, IDC_TYPE_LABEL_1, IDC_TYPE_LABEL_1 + 1, IDC_TYPE_LABEL_1 + 2,
                          IDC_TYPE_LABEL_1 + 3};

std::vector<int> Owners(const CKeyMap& keyMap)
{
    std::vector<int> owners;
    for (const CKeyBinding& binding : keyMap.Bindings())
        owners.push_back(binding.m_nPlayer);
    return owners;
}

class ChoosePlayersDlgTest : public testing::Test {
protected:
    ChoosePlayersDlgTest() { m_game.m_settings.nNumberOfUsers = 2; }

    void TearDown() override
    {
        if (m_dlg)
            m_dlg->Destroy();
    }

    // The dialog as it opens.
    CChoosePlayersDlg& Open()
    {
        m_dlg = new CChoosePlayersDlg(m_game.m_snakes, &m_keyMap, &m_game.m_settings.nNumberOfUsers,
                                      &m_store);
        m_dlg->InitDialog();
        return *m_dlg;
    }

    CPlayerInfo& Info(int player) { return m_game.Snake(player).playerInfo; }

    // Which of players 1..4 have their row (label, type box) shown, and
    // which their "Nastavení" button.
    std::string Rows()
    {
        std::string rows;
        for (int player = 1; player <= 4; ++player) {
            const bool row = Shows(*m_dlg, kType[player]);
            EXPECT_EQ(row, Shows(*m_dlg, kLabel[player])) << "player " << player;
            rows += row ? (Shows(*m_dlg, kButton[player]) ? 'B' : 'r') : '-';
            if (!row) {
                EXPECT_FALSE(Shows(*m_dlg, kButton[player])) << "player " << player;
            }
        }
        return rows;
    }

    RecordingStore m_store;
    CRandom m_random;
    CBoard m_board;
    CGamePlay m_game{m_board, m_random, [] { return std::time_t{0}; }};
    CKeyMap m_keyMap;
    CChoosePlayersDlg* m_dlg = nullptr;
};

TEST_F(ChoosePlayersDlgTest, OpensOnTheDefaults)
{
    CChoosePlayersDlg& dlg = Open();
    EXPECT_EQ(Shown(dlg, IDC_PLAYER_COUNT), "2");
    EXPECT_EQ(Shown(dlg, kType[1]), "Uživatel");
    EXPECT_FALSE(dlg.FindWindow(kType[1])->IsEnabled());
    EXPECT_EQ(Shown(dlg, kType[2]), "Počítač");
    EXPECT_EQ(Rows(), "Br--");
    EXPECT_TRUE(m_store.calls.empty()) << "computers load nothing";
}

TEST_F(ChoosePlayersDlgTest, RowsFollowTheCount)
{
    Info(3).playerType = PersonPlayer;
    const struct {
        int count;  // item chosen: players - 1
        const char* rows;
        std::vector<std::string> loads;  // profiles loaded by this change
    } steps[] = {
        {3, "BrBr", {"load 3"}},
        {0, "B---", {}},
        {2, "BrB-", {"load 3"}},  // shown again: reloaded again
        {1, "Br--", {}},
    };
    CChoosePlayersDlg& dlg = Open();
    for (const auto& step : steps) {
        m_store.calls.clear();
        Choose(dlg, IDC_PLAYER_COUNT, step.count);
        EXPECT_EQ(Rows(), step.rows) << "count item " << step.count;
        EXPECT_EQ(m_store.calls, step.loads) << "count item " << step.count;
    }
}

TEST_F(ChoosePlayersDlgTest, MakingAPlayerAPersonReloadsTheProfileAndGivesAFreeScheme)
{
    m_store.profiles[2].name = "Stored";
    Info(2).name = "Unsaved";
    CChoosePlayersDlg& dlg = Open();
    Choose(dlg, kType[2], PersonPlayer);
    EXPECT_EQ(Info(2).name, "Stored") << "the unsaved text is gone";
    EXPECT_EQ(m_store.calls, (std::vector<std::string>{"load 2"}));
    EXPECT_EQ(Rows(), "BB--");
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 2, 0, 0, 0})) << "the x, c, v, d keys";
    EXPECT_EQ(Info(2).playerType, ComputerPlayer) << "the type is written at OK only";

    Info(2).name = "Unsaved";
    Choose(dlg, kType[2], ComputerPlayer);
    EXPECT_EQ(Rows(), "Br--");
    EXPECT_EQ(Info(2).name, "Unsaved") << "a computer loads nothing";
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 2, 0, 0, 0})) << "player 2 keeps its scheme";
}

TEST_F(ChoosePlayersDlgTest, OkWritesCountTypesAndThePlayersLeftOut)
{
    const struct {
        int count;
        std::vector<int> alive;  // players 1..4 after OK
    } cases[] = {
        {1, {0, 0, 0, 0}},
        {2, {1, 0, 0, 0}},
        {3, {1, 1, 0, 0}},
        {4, {1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        for (int player = 1; player <= 4; ++player) {
            Info(player).alive = 1;
            Info(player).playerType = player == 1 ? PersonPlayer : ComputerPlayer;
        }
        m_game.m_settings.nNumberOfUsers = 2;
        CChoosePlayersDlg& dlg = Open();
        Choose(dlg, IDC_PLAYER_COUNT, c.count - 1);
        if (c.count >= 3)
            Choose(dlg, kType[3], PersonPlayer);
        Click(dlg, wxID_OK);
        EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
        EXPECT_EQ(m_game.m_settings.nNumberOfUsers, c.count);
        std::vector<int> alive;
        for (int player = 1; player <= 4; ++player)
            alive.push_back(Info(player).alive);
        EXPECT_EQ(alive, c.alive) << c.count << " players";
        EXPECT_EQ(Info(3).playerType, c.count >= 3 ? PersonPlayer : ComputerPlayer);
        m_dlg->Destroy();
        m_dlg = nullptr;
    }
}

TEST_F(ChoosePlayersDlgTest, CancelWritesNothingBackButWhatTheRowsDidStays)
{
    Info(3).name = "Unsaved";
    CChoosePlayersDlg& dlg = Open();
    Choose(dlg, IDC_PLAYER_COUNT, 3);
    Choose(dlg, kType[3], PersonPlayer);
    wxTEST_DIALOG(Click(dlg, kButton[3]),
                  ExpectDialog<CPlayerSettingsDlg>([](CPlayerSettingsDlg& p) {
                      EXPECT_EQ(p.m_nPlayer, 3);
                      EXPECT_EQ(Shown(p, IDC_PLAYER_TYPE), "Uživatel");
                      Type(p, IDC_NICKNAME, "Třetí");
                      Click(p, wxID_OK);
                      return p.GetReturnCode();
                  }));
    Click(dlg, wxID_CANCEL);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(m_game.m_settings.nNumberOfUsers, 2);
    EXPECT_EQ(Info(3).playerType, PersonPlayer) << "set by the row's button";
    EXPECT_EQ(Info(3).name, "Třetí");
    EXPECT_EQ(m_store.profiles[3].name, "Třetí");
    EXPECT_EQ(m_store.calls, (std::vector<std::string>{"load 3", "save 3"}));
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 3, 0, 0, 0}));
}

TEST_F(ChoosePlayersDlgTest, RowButtonsSaveOnlyAfterOk)
{
    const struct {
        int player;
        int result;
        std::vector<std::string> calls;
    } cases[] = {
        {1, wxID_OK, {"save 1"}},
        {1, wxID_CANCEL, {}},
        {2, wxID_OK, {"save 2"}},
        {2, wxID_CANCEL, {}},
    };
    for (const auto& c : cases) {
        Info(2).playerType = PersonPlayer;
        m_store.profiles.clear();
        CChoosePlayersDlg& dlg = Open();
        m_store.calls.clear();
        wxTEST_DIALOG(Click(dlg, kButton[c.player]),
                      ExpectDialog<CPlayerSettingsDlg>([&](CPlayerSettingsDlg& p) {
                          EXPECT_EQ(p.m_nPlayer, c.player);
                          Type(p, IDC_CITY, "Olomouc");
                          Click(p, c.result);
                          return p.GetReturnCode();
                      }));
        EXPECT_EQ(m_store.calls, c.calls) << "player " << c.player << " result " << c.result;
        EXPECT_EQ(Info(c.player).city, c.result == wxID_OK ? "Olomouc" : "");
        Info(c.player).city.clear();
        m_dlg->Destroy();
        m_dlg = nullptr;
    }
}

TEST_F(ChoosePlayersDlgTest, SchemesPassBetweenPlayers)
{
    // Player 2 becomes a person with the x, c, v, d keys, then takes the
    // mouse; player 3, made a person next, gets the keys player 2 left.
    CChoosePlayersDlg& dlg = Open();
    Choose(dlg, kType[2], PersonPlayer);
    wxTEST_DIALOG(Click(dlg, kButton[2]),
                  ExpectDialog<CPlayerSettingsDlg>([](CPlayerSettingsDlg& p) {
                      Choose(p, IDC_SCHEME, 1);  // the mouse
                      Click(p, wxID_OK);
                      return p.GetReturnCode();
                  }));
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 0, 2, 0, 0}));
    Choose(dlg, IDC_PLAYER_COUNT, 2);
    Choose(dlg, kType[3], PersonPlayer);
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 3, 2, 0, 0}));
}

TEST_F(ChoosePlayersDlgTest, ReproducesItsTemplate)
{
    CChoosePlayersDlg& dlg = Open();
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Zvolte hráče");
    EXPECT_EQ(dlg.GetClientSize(), dlg.ConvertDialogToPixels(wxSize(193, 189)));
    EXPECT_EQ(Items(dlg, IDC_PLAYER_COUNT), (std::vector<std::string>{"1", "2", "3", "4"}));
    const int order[] = {IDC_PLAYER_COUNT, kType[1], kButton[1], kType[2], kButton[2], kType[3],
                         kButton[3],       kType[4], kButton[4], wxID_OK,  wxID_CANCEL};
    const wxWindowList& children = dlg.GetChildren();
    auto child = children.begin();
    for (int id : order)
        EXPECT_EQ((*child++)->GetId(), id);
    for (int player = 1; player <= 4; ++player) {
        EXPECT_EQ(Items(dlg, kType[player]), (std::vector<std::string>{"Uživatel", "Počítač"}));
        EXPECT_EQ(dlg.FindWindow(kButton[player])->GetLabel().utf8_string(), "Nastavení");
        EXPECT_EQ(dlg.FindWindow(kLabel[player])->GetLabel().utf8_string(),
                  "Typ hráče č." + std::to_string(player) + ":");
    }
    EXPECT_EQ(dlg.GetDefaultItem(), dlg.FindWindow(wxID_OK));
    EXPECT_EQ(dlg.FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "Zrušit");
    for (; child != children.end(); ++child) {
        auto* label = dynamic_cast<wxStaticText*>(*child);
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel().utf8_string();
    }
}

}  // namespace
