// The table pages: order, ties, the highlighted entry, today against overall.
#include "ServerFixture.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The rows of the page in order, as "rank name score".
std::vector<std::string> Rows(const std::string& page)
{
    std::vector<std::string> rows;
    for (std::size_t at = page.find("<tr"); at != std::string::npos;
         at = page.find("<tr", at + 1)) {
        const std::string row = page.substr(at, page.find("</tr>", at) - at);
        std::vector<std::string> cells;
        for (std::size_t pos = row.find("<td"); pos != std::string::npos && cells.size() < 3;
             pos = row.find("<td", pos)) {
            const std::size_t start = row.find('>', pos) + 1;
            pos = row.find("</td>", start);
            cells.push_back(row.substr(start, pos - start));
        }
        if (cells.size() == 3)
            rows.push_back(cells[0] + " " + cells[1] + " " + cells[2]);
    }
    return rows;
}

}  // namespace

TEST_P(CServerTest, HigherScoresFirstAndTiesRankTheEarlierEntryFirst)
{
    ASSERT_EQ(SubmitScore("first", 100).nStatus, 200);
    ASSERT_EQ(SubmitScore("best", 200).nStatus, 200);
    ASSERT_EQ(SubmitScore("second", 100).nStatus, 200);
    ASSERT_EQ(SubmitScore("zero", 0).nStatus, 200);
    const std::vector<std::string> expected = {"1. best 200", "2. first 100", "3. second 100",
                                               "4. zero 0"};
    EXPECT_EQ(Rows(Table(1, false)), expected);
    EXPECT_EQ(Rows(Table(1, true)), expected);
}

TEST_P(CServerTest, NamedEntryIsHighlightedNewestFirst)
{
    ASSERT_EQ(SubmitScore("Eva", 50, "eva%40x.cz", 1, "Old").nStatus, 200);
    ASSERT_EQ(SubmitScore("Eva", 60, "eva%40x.cz", 1, "Other").nStatus, 200);
    ASSERT_EQ(SubmitScore("Eva", 50, "eva%40x.cz", 1, "New").nStatus, 200);
    ASSERT_EQ(SubmitScore("Eva", 50, "jina%40x.cz", 1, "Foreign").nStatus, 200);

    const std::string page = Table(1, true, "&name=Eva&score=50&email=eva%40x.cz");
    EXPECT_EQ(Count(page, "<tr class=\"me\">"), 1u);
    const std::size_t mine = page.find("<tr class=\"me\">");
    ASSERT_NE(mine, std::string::npos);
    EXPECT_NE(page.substr(mine, page.find("</tr>", mine) - mine).find("<td>New</td>"),
              std::string::npos);
    EXPECT_EQ(page.find("Váš výsledek"), std::string::npos) << "shown in the top, not again below";

    // An entry that is not there (wrong e-mail, other size) marks nothing.
    for (const std::string& page2 : {Table(1, false, "&name=Eva&score=50&email=x"),
                                     Table(2, false, "&name=Eva&score=50&email=eva%40x.cz")}) {
        EXPECT_EQ(page2.find("class=\"me\""), std::string::npos);
        EXPECT_NE(page2.find("Váš výsledek v této tabulce není."), std::string::npos);
    }
}

TEST_P(CServerTest, NamedEntryBelowTheTopIsShownWithItsRank)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(SubmitScore("p" + std::to_string(i), 1000 + i).nStatus, 200);
    ASSERT_EQ(SubmitScore("Late", 5, "late%40x.cz").nStatus, 200);
    ASSERT_EQ(SubmitScore("Later", 5).nStatus, 200);

    const std::string page = Table(1, false, "&name=Late&score=5&email=late%40x.cz");
    const std::vector<std::string> rows = Rows(page);
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows.front(), "1. p99 1099");
    EXPECT_EQ(rows[99], "100. p0 1000");
    EXPECT_EQ(rows[100], "101. Late 5");
    EXPECT_NE(page.find("Váš výsledek"), std::string::npos);
    EXPECT_EQ(Count(page, "<tr class=\"me\">"), 1u);
    EXPECT_EQ(page.find("Later"), std::string::npos);
}

TEST_P(CServerTest, TodaysTableLeavesOutEarlierDays)
{
    ASSERT_EQ(SubmitScore("Dnesni", 10).nStatus, 200);
    ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
            "email,"
            " birth_date, country, city) VALUES (" +
            std::to_string(std::time(nullptr) - 3L * 86400) +
            ", 20000101, 1, 1, 500, 'Starousedlik', '', 'old%40x.cz', '', '', '')");

    EXPECT_EQ(Rows(Table(1, false)),
              (std::vector<std::string>{"1. Starousedlik 500", "2. Dnesni 10"}));
    EXPECT_EQ(Rows(Table(1, true)), (std::vector<std::string>{"1. Dnesni 10"}));
    EXPECT_EQ(Table(1, true, "&name=Starousedlik&score=500&email=old%40x.cz").find("class=\"me\""),
              std::string::npos);
}

TEST_P(CServerTest, OldEntriesAreShownWithoutUnwantedCharacters)
{
    // Stored before such texts were refused: bidirectional controls,
    // invisible characters, controls and piles of combining marks.
    const std::string acute = "\u0301";
    struct Case {
        std::string name, city, country;
        std::string shownName, shownCity, shownCountry;
    };
    const std::vector<Case> cases = {
        {"abc\u202Emoc.evil", "\u2066Brno\u2069", "CZ\u200B", "abcmoc.evil", "Brno", "CZ"},
        {"<i>\u202Aoops\u202C", "Br\u200Dno", "\uFEFFSK\u2060", "&lt;i&gt;oops", "Brno", "SK"},
        {"Z" + Repeat(acute, 12), "a\u0300\u1AB0\u1DC0\u20D0\uFE20",
         "x" + Repeat(acute, 2) + "\u200B" + Repeat(acute, 2), "Z" + Repeat(acute, 3),
         "a\u0300\u1AB0\u1DC0", "x" + Repeat(acute, 3)},
        {"\u200B\u200D\uFEFF", "Br\tno\n", "\u00ADCZ\u2028", "(bez přezdívky)", "Brno", "CZ"},
        {"Eva" + Repeat(acute, 3), "\u0E01" + Repeat("\u0E49", 5), "\U000E0041AT",
         "Eva" + Repeat(acute, 3), "\u0E01" + Repeat("\u0E49", 3), "AT"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, "
                "real_name, email,"
                " birth_date, country, city) VALUES (" +
                std::to_string(std::time(nullptr)) + ", 20000101, 1, 1, " +
                std::to_string(100 + i) + ", '" + cases[i].name + "', '', '', '', '" +
                cases[i].country + "', '" + cases[i].city + "')");

    const std::string page = Table(1, false);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_NE(page.find("<td>" + c.shownName + "</td><td class=\"n\">" +
                            std::to_string(100 + i) + "</td><td class=\"n\">1</td><td>" +
                            c.shownCity + "</td><td>" + c.shownCountry + "</td>"),
                  std::string::npos)
            << i << "\n"
            << page;
    }

    // What still overflows a cell is cut off: one line of fixed height,
    // clipped, at most so wide.
    const std::size_t style = page.find("<style>");
    ASSERT_NE(style, std::string::npos);
    const std::string css = page.substr(style, page.find("</style>", style) - style);
    const std::size_t rule = css.find("}td{");
    ASSERT_NE(rule, std::string::npos) << css;
    const std::string cell = css.substr(rule + 1, css.find('}', rule + 1) - rule);
    for (const char* property : {"overflow:hidden", "white-space:nowrap", "text-overflow:ellipsis",
                                 "max-width:", "line-height:"})
        EXPECT_NE(cell.find(property), std::string::npos) << property << " in " << cell;
}

TEST_P(CServerTest, EmptyTableSaysSo)
{
    EXPECT_NE(Table(0, true).find("Zatím tu není žádný výsledek."), std::string::npos);
}

TEST_P(CServerTest, BadTableParametersAreRefused)
{
    const std::string base = "/glidex/cz/topscore_cz.asp?";
    for (const std::string query :
         {"section=1&today=0", "section=1&playground=3&today=0", "section=1&playground=&today=0",
          "section=1&playground=1&today=2", "section=2&playground=1&today=0",
          "section=1&playground=1&today=1&name=a&score=abc&email=b",
          "section=1&playground=1&today=1&name=a&score=-4&email=b"}) {
        const CHttpResult reply = Get(base + query);
        EXPECT_EQ(reply.nStatus, 400) << query;
        EXPECT_NE(reply.strBody.find("Chybný dotaz"), std::string::npos) << query;
    }
}

TEST_P(CServerTest, ShownTablesFollowNewEntries)
{
    // Each table is read once first, so a kept copy of it exists.
    for (bool today : {false, true})
        EXPECT_TRUE(Rows(Table(1, today)).empty());
    ASSERT_EQ(SubmitScore("novy", 10).nStatus, 200);
    for (bool today : {false, true})
        EXPECT_EQ(Rows(Table(1, today)), std::vector<std::string>{"1. novy 10"});
    ASSERT_EQ(SubmitScore("novejsi", 20).nStatus, 200);
    EXPECT_EQ(Rows(Table(1, false)), (std::vector<std::string>{"1. novejsi 20", "2. novy 10"}));
}
