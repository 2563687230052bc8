// "Nejlepší výsledky": both tabs filled from the table's answers, the
// players' own rows marked, the personal bests of the playground size; a
// table that cannot be reached told on its tab; and closing before the
// answers come.
#include "BestScoresDlg.h"
#include "CurlHttpClient.h"
#include "ScopedLanguage.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

ScoreRow Row(long long rank, const char* name, long long score, bool verified)
{
    ScoreRow row;
    row.nRank = rank;
    row.strName = name;
    row.nScore = score;
    row.nPlayers = 2;
    row.strCity = "Brno";
    row.strCountry = "CZ";
    row.strTime = "2026-12-16T14:03:27Z";
    row.bVerified = verified;
    return row;
}

std::string Cell(wxListCtrl* list, long row, int column)
{
    return list->GetItemText(row, column).utf8_string();
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return 1;  // nothing listens on port 1 either
    }
    close(fd);
    return ntohs(address.sin_port);
}

TEST(BestScoresDlgTest, BothTabsShowTheTableWithTheOwnRowsMarked)
{
    std::atomic<int> asked{0};
    ScoresSource source = [&asked](bool today, int playground) {
        ++asked;
        ScoresReply reply;
        reply.bOk = true;
        reply.table.nPlayground = playground;
        reply.table.bToday = today;
        if (today)
            reply.table.rows = {Row(1, "Eva", 420, true), Row(2, "Petr", 300, false)};
        else
            reply.table.rows = {Row(1, "Jiří Ř", 900, false), Row(2, "Eva", 420, true),
                                Row(3, "", 10, false)};
        return reply;
    };
    CPersonalBests bests;
    bests.Offer({"Eva", 1, 2}, 420);
    bests.Offer({"Eva", 2, 2}, 77);  // another playground size: not shown
    auto* dlg = new CBestScoresDlg(nullptr, 1, {"Eva", ""}, bests, source);
    dlg->Show();
    ASSERT_TRUE(PumpUntil([dlg] { return dlg->IsLoaded(); }, 5000));
    EXPECT_EQ(asked, 2);

    wxListCtrl* today = dlg->List(0);
    ASSERT_EQ(today->GetItemCount(), 2);
    EXPECT_EQ(Cell(today, 0, 0), "1.");
    EXPECT_EQ(Cell(today, 0, 1), "Eva");
    EXPECT_EQ(Cell(today, 0, 2), "420");
    EXPECT_EQ(Cell(today, 0, 7), "✓");
    EXPECT_EQ(Cell(today, 1, 7), "");
    EXPECT_TRUE(dlg->IsOwnRow(0, 0));
    EXPECT_FALSE(dlg->IsOwnRow(0, 1));

    wxListCtrl* all = dlg->List(1);
    ASSERT_EQ(all->GetItemCount(), 3);
    EXPECT_EQ(Cell(all, 0, 1), "Jiří Ř");
    EXPECT_FALSE(dlg->IsOwnRow(1, 0));
    EXPECT_TRUE(dlg->IsOwnRow(1, 1));
    EXPECT_FALSE(dlg->IsOwnRow(1, 2)) << "an empty nickname marks nothing";
    EXPECT_EQ(dlg->Line(1)->GetLabel(), "");

    ASSERT_EQ(dlg->BestsList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(dlg->BestsList(), 0, 0), "Eva");
    EXPECT_EQ(Cell(dlg->BestsList(), 0, 2), "420");
    dlg->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(BestScoresDlgTest, ATableThatCannotBeReachedIsToldOnEachTab)
{
    OnlineSettings online;
    online.strTopScoreAddress = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    ScoresSource source = [online](bool today, int playground) {
        CCurlHttpClient client({500, 1500});
        return FetchScores(client, online, today, playground);
    };
    auto* dlg = new CBestScoresDlg(nullptr, 0, {}, CPersonalBests(), source);
    dlg->Show();
    ASSERT_TRUE(PumpUntil([dlg] { return dlg->IsLoaded(); }, 5000));
    for (int tab : {0, 1}) {
        EXPECT_EQ(dlg->Line(tab)->GetLabel().utf8_string(),
                  "Tabulka výsledků není dostupná. Zkuste to prosím později.");
        EXPECT_EQ(dlg->List(tab)->GetItemCount(), 0);
    }
    dlg->Destroy();
    wxTheApp->ProcessIdle();
}

// In each language: every column at least as wide as its header with room
// either side, and the times in that language's one form.
TEST(BestScoresDlgTest, HeadersFitAndTimesTakeTheLanguagesForm)
{
    const char* const zone = std::getenv("TZ");
    const std::string zoneBefore = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const struct {
        const char* language;
        const char* time;
    } cases[] = {{"cs", "16.12.2026 14:03"}, {"en", "2026-12-16 14:03"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const CScopedLanguage language(c.language);
        ScoresSource source = [](bool, int) {
            ScoresReply reply;
            reply.bOk = true;
            reply.table.rows = {Row(1, "Eva", 420, true)};
            return reply;
        };
        CPersonalBests bests;
        bests.Offer({"Eva", 1, 2}, 420);
        auto* dlg = new CBestScoresDlg(nullptr, 1, {}, bests, source);
        dlg->Show();
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->IsLoaded(); }, 5000));
        EXPECT_EQ(Cell(dlg->List(0), 0, 6), c.time);
        for (wxListCtrl* list : {dlg->List(0), dlg->List(1), dlg->BestsList()})
            for (int column = 0; column < list->GetColumnCount(); ++column) {
                wxListItem header;
                header.SetMask(wxLIST_MASK_TEXT);
                ASSERT_TRUE(list->GetColumn(column, header));
                EXPECT_GE(list->GetColumnWidth(column),
                          list->GetTextExtent(header.GetText()).x + list->FromDIP(16))
                    << header.GetText().utf8_string();
            }
        dlg->Destroy();
        wxTheApp->ProcessIdle();
    }
    if (zone)
        setenv("TZ", zoneBefore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The dialog closes at once while its workers still wait; their answers
// arrive later and go nowhere.
TEST(BestScoresDlgTest, ClosingBeforeTheAnswersIsSafe)
{
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        int done = 0;
    };
    auto gate = std::make_shared<Gate>();
    ScoresSource source = [gate](bool, int) {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->opened.wait(lock, [&gate] { return gate->open; });
        ++gate->done;
        ScoresReply reply;
        reply.bOk = true;
        reply.table.rows = {Row(1, "Eva", 1, false)};
        return reply;
    };
    const auto start = std::chrono::steady_clock::now();
    auto* dlg = new CBestScoresDlg(nullptr, 1, {}, CPersonalBests(), source);
    dlg->Show();
    dlg->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->open = true;
    }
    gate->opened.notify_all();
    EXPECT_TRUE(PumpUntil(
        [&gate] {
            std::lock_guard<std::mutex> lock(gate->mutex);
            return gate->done == 2;
        },
        5000));
    PumpUntil([] { return false; }, 100);  // the answers' events run, and find no dialog
}

TEST(ScoresJsonTest, ReadsTheTablesAnswerAndRefusesOthers)
{
    ScoresTable table;
    std::string error;
    ASSERT_TRUE(ReadScoresJson(
        R"({"playground":2,"today":true,"entries":[)"
        R"({"rank":1,"name":"Jiří \"J\" <b>","score":420,"players":3,"city":"Ústí","country":"CZ","time":"2026-12-16T14:03:27Z","verified":true},)"
        R"({"rank":"x","name":"no rank"},)"
        R"({"rank":2,"name":7,"score":5})"
        "]}",
        table, error))
        << error;
    EXPECT_EQ(table.nPlayground, 2);
    EXPECT_TRUE(table.bToday);
    ASSERT_EQ(table.rows.size(), 2u) << "a row without a rank is passed over";
    EXPECT_EQ(table.rows[0].strName, "Jiří \"J\" <b>");
    EXPECT_EQ(table.rows[0].nPlayers, 3);
    EXPECT_TRUE(table.rows[0].bVerified);
    EXPECT_EQ(table.rows[1].strName, "") << "a name that is no text";
    EXPECT_FALSE(table.rows[1].bVerified);

    for (const char* body : {"", "<html>", "[1,2]", R"({"entries":5})", R"({"playground":1})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadScoresJson(body, table, error));
    }
}

}  // namespace
