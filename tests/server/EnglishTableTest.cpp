// The table pages in English under /glidex/en/: the same tables as the Czech
// pages, in English words and ISO dates, linked among themselves and with
// the same table in Czech.
#include "ServerFixture.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

// The targets of the page's links in order, with &amp; read back as &.
std::vector<std::string> Links(const std::string& page)
{
    std::vector<std::string> links;
    const std::string start = "<a href=\"";
    for (std::size_t at = page.find(start); at != std::string::npos;
         at = page.find(start, at + 1)) {
        const std::size_t from = at + start.size();
        std::string link = page.substr(from, page.find('"', from) - from);
        for (std::size_t amp = link.find("&amp;"); amp != std::string::npos;
             amp = link.find("&amp;", amp + 1))
            link.replace(amp, 5, "&");
        links.push_back(link);
    }
    return links;
}

std::string TableTarget(const std::string& path, int playground, bool today)
{
    return path + "?section=1&playground=" + std::to_string(playground) +
           (today ? "&today=1" : "&today=0");
}

// The rows of the page, each from <tr to </tr>, the date cell left out.
std::vector<std::string> RowsWithoutDates(const std::string& page)
{
    std::vector<std::string> rows;
    for (std::size_t at = page.find("<tr"); at != std::string::npos;
         at = page.find("<tr", at + 1)) {
        const std::string row = page.substr(at, page.find("</tr>", at) - at);
        if (row.find("<td") != std::string::npos)
            rows.push_back(row.substr(0, row.rfind("<td")));
    }
    return rows;
}

// The cell holding the date of the row whose name cell is this.
std::string DateOfRow(const std::string& page, const std::string& nameCell)
{
    const std::size_t at = page.find(nameCell);
    if (at == std::string::npos)
        return "(no such row)";
    const std::size_t end = page.find("</td></tr>", at);
    const std::size_t start = page.rfind('>', end) + 1;
    return page.substr(start, end - start);
}

std::string LocalDate(std::time_t t, bool bIso)
{
    std::tm local{};
    localtime_r(&t, &local);
    if (bIso) {
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return text;
    }
    return std::to_string(local.tm_mday) + ". " + std::to_string(local.tm_mon + 1) + ". " +
           std::to_string(local.tm_year + 1900);
}

}  // namespace

TEST_P(CServerTest, EnglishPageShowsTheSameEntriesInEnglish)
{
    ASSERT_EQ(Submit(kGameQuery).nStatus, 200);
    ASSERT_EQ(SubmitScore("%3Cb%3EA%26B%22%27", 900, "x%40x.cz", 1, "%C5%BD%C4%8F%C3%A1r").nStatus,
              200);
    ASSERT_EQ(SubmitScore("%C5%BD%C3%AD%C5%BEa%20%C5%98eho%C5%99", 50).nStatus, 200);

    const std::string czech = Table(1, false);
    const std::string english = EnglishTable(1, false);
    const std::string columns = "<thead><tr><th>Rank</th><th>Nickname</th><th>Score</th>"
                                "<th>Players</th><th>City</th><th>Country</th><th>Date</th>"
                                "</tr></thead>";
    const std::vector<std::string> shown = {
        "<html lang=\"en\">",
        "<title>All-time TOP SCORE – standard playground – Glidex</title>",
        "<h1>Glidex – TOP SCORE</h1>",
        "<h2>All-time TOP SCORE – standard playground</h2>",
        columns,
        "<td>Jiří K</td>",
        "<td>Ústí nad Labem</td><td>Česká republika</td>",
        "<td>Žíža Řehoř</td>",
        "<td>&lt;b&gt;A&amp;B&quot;&#39;</td><td class=\"n\">900</td>",
        "<td>Žďár</td>"};
    for (const std::string& text : shown)
        EXPECT_NE(english.find(text), std::string::npos) << text << "\n" << english;
    for (const char* czechWord : {"<html lang=\"cs\">", "Pořadí", "hřiště", "Přezdívka"})
        EXPECT_EQ(english.find(czechWord), std::string::npos) << czechWord;

    // Row by row as on the Czech page, but for the date.
    const std::vector<std::string> rows = RowsWithoutDates(english);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows, RowsWithoutDates(czech));
}

TEST_P(CServerTest, EachLanguageWritesDatesItsOwnWay)
{
    // 5 March 2026, 7:09 local time: one-digit day, month and hour.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 9;
    local.tm_isdst = -1;
    const std::time_t created = std::mktime(&local);
    ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
            "email, birth_date, country, city) VALUES (" +
            std::to_string(created) + ", 20260305, 0, 1, 70, 'Brezen', '', 'b@x.cz', '', '', '')");

    struct Case {
        const char* path;
        const char* rowDate;
        const char* todayHeading;
        bool bIsoToday;
    };
    const std::vector<Case> cases = {
        {kTablePath, "5. 3. 2026 7:09", "<h2>Dnešní pořadí (", false},
        {kEnglishTablePath, "2026-03-05 07:09", "<h2>Today&#39;s TOP SCORE (", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateOfRow(TableAt(c.path, 0, false), "<td>Brezen</td>"), c.rowDate) << c.path;

        const std::time_t before = std::time(nullptr);
        const std::string today = TableAt(c.path, 0, true);
        const std::time_t after = std::time(nullptr);
        const std::size_t at = today.find(c.todayHeading);
        ASSERT_NE(at, std::string::npos) << c.path << "\n" << today;
        const std::size_t from = at + std::string(c.todayHeading).size();
        const std::string date = today.substr(from, today.find(')', from) - from);
        EXPECT_TRUE(date == LocalDate(before, c.bIsoToday) || date == LocalDate(after, c.bIsoToday))
            << c.path << ": " << date;
    }
}

TEST_P(CServerTest, TablePagesLinkTheirLanguagesTablesAndTheSameTableInTheOther)
{
    struct Case {
        std::string path;
        std::string otherPath;
        const char* otherLink;
        std::string homePath;
    };
    const std::vector<Case> cases = {
        {kEnglishTablePath, kTablePath, "\" hreflang=\"cs\" lang=\"cs\">Česky</a></nav>", "/en/"},
        {kTablePath, kEnglishTablePath, "\" hreflang=\"en\" lang=\"en\">English</a></nav>", "/"},
    };
    for (const Case& c : cases) {
        for (int playground = 0; playground < 3; ++playground) {
            for (bool today : {false, true}) {
                // A named entry is not passed on to the other language.
                for (const std::string extra : {"", "&name=Eva&score=5&email=eva%40x.cz"}) {
                    const std::string page = TableAt(c.path, playground, today, extra);
                    std::vector<std::string> expected = {c.homePath};
                    for (int size = 0; size < 3; ++size)
                        for (bool sizeToday : {false, true})
                            expected.push_back(TableTarget(c.path, size, sizeToday));
                    expected.push_back(TableTarget(c.otherPath, playground, today));
                    EXPECT_EQ(Links(page), expected) << c.path << " " << playground << today;
                    EXPECT_NE(page.find(c.otherLink), std::string::npos) << c.path;
                    EXPECT_EQ(page.find("eva@x.cz"), std::string::npos);
                    EXPECT_EQ(page.find("eva%40x.cz"), std::string::npos);
                }
            }
        }
    }
}

TEST_P(CServerTest, EachHomePageLinksItsLanguagesTablesAndTheOtherHomePage)
{
    struct Case {
        const char* path;
        const char* lang;
        const char* tablePath;
        const char* otherHome;
        const char* words;
    };
    const Case cases[] = {
        {"/", "cs", kTablePath, "/en/", "celkové pořadí"},
        {"/en/", "en", kEnglishTablePath, "/", "all-time TOP SCORE"},
    };
    for (const Case& c : cases) {
        const CHttpResult home = Get(c.path);
        EXPECT_EQ(home.nStatus, 200) << c.path;
        EXPECT_NE(home.strBody.find(std::string("<html lang=\"") + c.lang + "\">"),
                  std::string::npos)
            << c.path;
        EXPECT_NE(home.strBody.find(c.words), std::string::npos) << c.path;
        std::vector<std::string> expected;
        for (int size = 0; size < 3; ++size)
            for (bool today : {false, true})
                expected.push_back(TableTarget(c.tablePath, size, today));
        expected.push_back(c.otherHome);
        EXPECT_EQ(Links(home.strBody), expected) << c.path;
    }
    // An English error page leads back to the English home page.
    EXPECT_EQ(Links(Get(std::string(kEnglishTablePath) + "?section=9").strBody),
              std::vector<std::string>{"/en/"});
}

TEST_P(CServerTest, EnglishPageHighlightsTheNamedEntryAsTheCzechOneDoes)
{
    EXPECT_NE(EnglishTable(0, true).find("<p class=\"note\">No scores here yet.</p>"),
              std::string::npos);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(SubmitScore("p" + std::to_string(i), 1000 + i).nStatus, 200);
    ASSERT_EQ(SubmitScore("", 2000, "anon%40x.cz").nStatus, 200);
    ASSERT_EQ(SubmitScore("Late", 5, "late%40x.cz").nStatus, 200);

    struct Case {
        const char* what;
        std::string extra;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    const std::vector<Case> cases = {
        {"plain",
         "",
         {"<tr><td class=\"n\">1.</td><td>(no nickname)</td>"},
         {"class=\"me\"", "Your score", "Late"}},
        {"in the rows",
         "&name=p99&score=1099&email=e%40x.cz",
         {"<tr class=\"me\"><td class=\"n\">2.</td><td>p99</td>"},
         {"Your score", "Late"}},
        // The kept plain page with the entry added below it.
        {"below the rows",
         "&name=Late&score=5&email=late%40x.cz",
         {"<h2>Your score</h2>\n<div class=\"scroll\"><table>\n<thead><tr><th>Rank</th>",
          "<tr class=\"me\"><td class=\"n\">102.</td><td>Late</td>"},
         {"Váš výsledek", "Pořadí"}},
        {"not there",
         "&name=Late&score=5&email=other%40x.cz",
         {"<p class=\"note\">Your score is not in this table.</p>"},
         {"class=\"me\"", "<td>Late</td>"}},
    };
    for (bool today : {false, true}) {
        // The Czech page of the same table is kept first: the English one
        // must not be served from it.
        Table(1, today);
        for (const Case& c : cases) {
            const std::string page = EnglishTable(1, today, c.extra);
            EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos) << c.what;
            for (const std::string& text : c.shown)
                EXPECT_NE(page.find(text), std::string::npos) << c.what << ": " << text;
            for (const std::string& text : c.notShown)
                EXPECT_EQ(page.find(text), std::string::npos) << c.what << ": " << text;
        }
    }
}

TEST_P(CServerTest, EachLanguageIsKeptApartAndFollowsNewEntries)
{
    for (int round = 0; round < 2; ++round) {
        for (int playground = 0; playground < 3; ++playground) {
            for (bool today : {false, true}) {
                for (const char* path : {kTablePath, kEnglishTablePath, kTablePath}) {
                    const std::string page = TableAt(path, playground, today);
                    const bool bEnglish = std::string(path) == kEnglishTablePath;
                    EXPECT_NE(page.find(bEnglish ? "<html lang=\"en\">" : "<html lang=\"cs\">"),
                              std::string::npos)
                        << path << " " << playground << today;
                    EXPECT_EQ(page.find("<td>Novy</td>") != std::string::npos,
                              round == 1 && playground == 2)
                        << path << " " << playground << today;
                }
            }
        }
        if (round == 0) {
            ASSERT_EQ(SubmitScore("Novy", 10, "n%40x.cz", 2).nStatus, 200);
        }
    }
}

TEST_P(CServerTest, EnglishPagesErrorsAreInEnglish)
{
    struct Case {
        const char* method;
        std::string query;
        int nStatus;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"GET",
         "section=2&playground=1&today=0",
         400,
         {"<h1>Bad request</h1>", "Unknown section (section)."}},
        {"GET",
         "section=1&playground=3&today=0",
         400,
         {"<h1>Bad request</h1>", "The playground size (playground) must be 0, 1 or 2."}},
        {"GET",
         "section=1&playground=1&today=2",
         400,
         {"<h1>Bad request</h1>", "The parameter today must be 0 or 1."}},
        {"GET",
         "section=1&playground=1&today=1&name=a&score=-4&email=b",
         400,
         {"<h1>Bad request</h1>",
          "The score (score) must be a whole number from 0 to 2147483647."}},
        {"POST",
         "section=1&playground=1&today=0",
         405,
         {"<h1>Method not allowed</h1>", "This server answers GET and HEAD only."}},
    };
    for (const Case& c : cases) {
        const CHttpResult reply =
            Request(Port(), std::string(kEnglishTablePath) + "?" + c.query, c.method);
        EXPECT_EQ(reply.nStatus, c.nStatus) << c.method << " " << c.query;
        std::vector<std::string> shown = c.shown;
        shown.push_back("<html lang=\"en\">");
        shown.push_back(">Back to the home page</a>");
        for (const std::string& text : shown)
            EXPECT_NE(reply.strBody.find(text), std::string::npos) << c.query << ": " << text;
    }

    // With the entries' table gone, the database cannot answer.
    ExecSql("ALTER TABLE scores RENAME TO scores_away");
    const CHttpResult away = Get(std::string(kEnglishTablePath) +
                                 "?section=1&playground=1&today=0&name=a&score=1&email=b");
    EXPECT_EQ(away.nStatus, 503);
    EXPECT_NE(away.strBody.find("<h1>Server error</h1>"), std::string::npos) << away.strBody;
    EXPECT_NE(away.strBody.find("<html lang=\"en\">"), std::string::npos);
}
