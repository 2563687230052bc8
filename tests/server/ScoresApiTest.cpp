// The tables' best entries as JSON at /glidex/api/scores: the members and
// their order, texts that JSON must escape, the query's limits, and the
// same rows and ranks as the table pages.
#include "ServerFixture.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kScoresPath = "/glidex/api/scores";

std::string Header(const CHttpResult& reply, const std::string& name)
{
    const std::string wanted = "\r\n" + name + ": ";
    const std::size_t at = reply.strHeaders.find(wanted);
    if (at == std::string::npos)
        return "(none)";
    const std::size_t from = at + wanted.size();
    return reply.strHeaders.substr(from, reply.strHeaders.find("\r\n", from) - from);
}

// The rows of a table page as "rank. name score" (names without markup).
std::vector<std::string> PageRows(const std::string& page)
{
    std::vector<std::string> rows;
    for (std::size_t at = page.find("<tr><td"); at != std::string::npos;
         at = page.find("<tr><td", at + 1)) {
        std::vector<std::string> cells;
        for (std::size_t pos = at; cells.size() < 3;) {
            const std::size_t start = page.find('>', page.find("<td", pos)) + 1;
            pos = page.find("</td>", start);
            cells.push_back(page.substr(start, pos - start));
        }
        rows.push_back(cells[0] + " " + cells[1] + " " + cells[2]);
    }
    return rows;
}

// The same of the JSON entries.
std::vector<std::string> JsonRows(const Json& answer)
{
    std::vector<std::string> rows;
    for (const Json& entry : answer.at("entries"))
        rows.push_back(std::to_string(entry.at("rank").get<long long>()) + ". " +
                       entry.at("name").get<std::string>() + " " +
                       std::to_string(entry.at("score").get<long long>()));
    return rows;
}

}  // namespace

class CScoresApiTest : public CServerTest {
protected:
    // The answer to a GET with this query, which must be JSON; parsed, or
    // null when it is not.
    Json Scores(const std::string& query)
    {
        const CHttpResult reply = Get(std::string(kScoresPath) + "?" + query);
        EXPECT_EQ(reply.nStatus, 200) << query << "\n" << reply.strBody;
        EXPECT_EQ(Header(reply, "Content-Type"), "application/json; charset=utf-8") << query;
        return Json::parse(reply.strBody, nullptr, false);
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, CScoresApiTest,
                         ::testing::Values(EBackend::SQLite, EBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<EBackend>& test) {
                             return BackendName(test.param);
                         });

TEST_P(CScoresApiTest, EntriesCarryEveryMemberAndTextsComeBackAsSent)
{
    // Sent percent-encoded as the game sends them; what each must read as.
    struct Case {
        const char* sent;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"%C5%BD%C3%AD%C5%BEa%20%C5%98eho%C5%99", "Žíža Řehoř"},
        {"%3Cb%3E%26%22%27", "<b>&\"'"},
        {"a%22b%5Cc%5C%5C%22d%5C", "a\"b\\c\\\\\"d\\"},
        {"%5Cu0041%20%2F%2F%20%7B%7D%5B%5D", "\\u0041 // {}[]"},
        {"%F0%9F%90%8D%20%E6%97%A5%E6%9C%AC%20%D7%A9%D7%9C%D7%95%D7%9D", "🐍 日本 שלום"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_EQ(SubmitScore(cases[i].sent, 500 - static_cast<int>(i), "e%40x.cz", 1,
                              "%C3%9Ast%C3%AD%20nad%20Labem")
                      .nStatus,
                  200)
            << cases[i].name;
    // 2026-12-16 14:03:27 UTC, three players, a bare name.
    ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
            "email, birth_date, country, city) VALUES (1797429807, 20261216, 1, 3, 7, 'Eva', "
            "'Eva Nová', 'eva@x.cz', '1. 2. 1990', 'Česko', 'Brno')");

    const Json answer = Scores("playground=1&today=0&limit=100");
    ASSERT_FALSE(answer.is_discarded());
    std::vector<std::string> keys;
    for (const auto& member : answer.items())
        keys.push_back(member.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"playground", "today", "entries"}));
    EXPECT_EQ(answer["playground"], 1);
    EXPECT_EQ(answer["today"], false);
    const Json& entries = answer["entries"];
    ASSERT_EQ(entries.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(entries[i]["rank"], i + 1);
        EXPECT_EQ(entries[i]["name"], cases[i].name);
        EXPECT_EQ(entries[i]["city"], "Ústí nad Labem");
    }
    // The last entry whole, its members in their order; nothing of the
    // e-mail, full name or birth date.
    const Json expected = Json::parse(R"({"rank":6,"name":"Eva","score":7,"players":3,
        "city":"Brno","country":"Česko","time":"2026-12-16T14:03:27Z","verified":false})");
    EXPECT_EQ(entries[cases.size()].dump(), expected.dump());
}

TEST_P(CScoresApiTest, QueryIsCheckedAndTheLimitHolds)
{
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(SubmitScore("p" + std::to_string(i), i).nStatus, 200);

    struct Case {
        const char* query;
        int nStatus;
        std::size_t nEntries;  // of a 200
    };
    const std::vector<Case> cases = {
        {"", 200, 10},
        {"limit=1", 200, 1},
        {"limit=100", 200, 100},
        {"limit=%31%30%30", 200, 100},
        {"playground=1&today=1&limit=55", 200, 55},
        {"playground=0&limit=100", 200, 0},
        {"limit=0", 400, 0},
        {"limit=101", 400, 0},
        {"limit=abc", 400, 0},
        {"limit=", 400, 0},
        {"limit=-5", 400, 0},
        {"limit=1e2", 400, 0},
        {"limit=99999999999999999999", 400, 0},
        {"playground=3", 400, 0},
        {"playground=", 400, 0},
        {"playground=01", 400, 0},
        {"today=2", 400, 0},
        {"today=yes", 400, 0},
    };
    for (const Case& c : cases) {
        const CHttpResult reply = Get(std::string(kScoresPath) + "?" + c.query);
        EXPECT_EQ(reply.nStatus, c.nStatus) << c.query;
        if (c.nStatus != 200) {
            // One short line of plain text.
            EXPECT_EQ(Header(reply, "Content-Type"), "text/plain; charset=utf-8") << c.query;
            EXPECT_EQ(reply.strBody.find('\n'), reply.strBody.size() - 1) << c.query;
            EXPECT_LT(reply.strBody.size(), 80u) << c.query;
            continue;
        }
        const Json answer = Json::parse(reply.strBody, nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << c.query;
        EXPECT_EQ(answer["entries"].size(), c.nEntries) << c.query;
    }
    // The best first: p100 (score 100) down.
    const Json top = Scores("limit=3");
    EXPECT_EQ(JsonRows(top), (std::vector<std::string>{"1. p100 100", "2. p99 99", "3. p98 98"}));
}

TEST_P(CScoresApiTest, SameRanksAsTheTablePagesTodayAndOverall)
{
    // Ties rank in the order stored; one entry is of an earlier day.
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(SubmitScore("p" + std::to_string(i), (i % 4) * 10).nStatus, 200);
    ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
            "email, birth_date, country, city) VALUES (" +
            std::to_string(std::time(nullptr) - 3L * 86400) +
            ", 20000101, 1, 1, 20, 'Starousedlik', '', 'old@x.cz', '', '', '')");

    for (const bool today : {false, true}) {
        const Json answer = Scores(std::string("limit=100&today=") + (today ? "1" : "0"));
        ASSERT_FALSE(answer.is_discarded());
        EXPECT_EQ(answer["today"], today);
        const std::vector<std::string> rows = JsonRows(answer);
        EXPECT_EQ(rows, PageRows(Table(1, today))) << today;
        EXPECT_EQ(rows.size(), today ? 12u : 13u);
    }
}

TEST_P(CScoresApiTest, AnswersFollowNewEntries)
{
    // Each answer is read once first, so a kept copy of it exists.
    for (const char* query : {"limit=5", "limit=5&today=1"})
        EXPECT_TRUE(Scores(query)["entries"].empty()) << query;
    EXPECT_TRUE(PageRows(Table(1, false)).empty());
    ASSERT_EQ(SubmitScore("novy", 10).nStatus, 200);
    for (const char* query : {"limit=5", "limit=5&today=1"})
        EXPECT_EQ(JsonRows(Scores(query)), std::vector<std::string>{"1. novy 10"}) << query;
    // Another limit and the page are kept apart from these.
    EXPECT_EQ(JsonRows(Scores("limit=6")), std::vector<std::string>{"1. novy 10"});
    EXPECT_EQ(PageRows(Table(1, false)), std::vector<std::string>{"1. novy 10"});
}

TEST_P(CScoresApiTest, HeadAnswersLikeGetWithoutBody)
{
    ASSERT_EQ(SubmitScore("Eva", 10).nStatus, 200);
    const CHttpResult get = Get(std::string(kScoresPath) + "?limit=3");
    const CHttpResult head = Request(Port(), std::string(kScoresPath) + "?limit=3", "HEAD");
    EXPECT_EQ(head.nStatus, 200);
    EXPECT_TRUE(head.strBody.empty());
    EXPECT_EQ(Header(head, "Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(Header(head, "Content-Length"), std::to_string(get.strBody.size()));
    EXPECT_EQ(Request(Port(), std::string(kScoresPath) + "?limit=0", "HEAD").nStatus, 400);
}

TEST_P(CScoresApiTest, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    if (GetParam() == EBackend::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL holds UTF-8 text only";
    // An old entry written by hand: "Evá" in Windows-1250, a lone
    // continuation byte in the city.
    ExecSql("INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
            "email, birth_date, country, city) VALUES (1797429807, 20261216, 1, 1, 7, "
            "CAST(X'4576E1' AS TEXT), '', '', '', 'CZ', CAST(X'4272806E6F' AS TEXT))");
    const Json answer = Scores("");
    ASSERT_FALSE(answer.is_discarded());
    ASSERT_EQ(answer["entries"].size(), 1u);
    EXPECT_EQ(answer["entries"][0]["name"], "Ev\uFFFD");
    EXPECT_EQ(answer["entries"][0]["city"], "Br\uFFFDno");
}
