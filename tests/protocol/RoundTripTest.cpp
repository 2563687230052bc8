// What the game's request builders send, the table's parsers read back to
// the same values: the submission, the table pages, the JSON list, the
// upload of a replay and the headers that name a stored entry.
#include "HttpClientPort.h"
#include "PageTexts.h"
#include "QueryString.h"
#include "QueryText.h"
#include "StringTable.h"
#include "EntryToken.h"
#include "Submission.h"
#include "TableRequest.h"
#include "TopScoreAddresses.h"
#include "TopScoreProtocol.h"
#include "VerifyUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// An address of the table split as the server sees a request.
struct CRequestLine {
    std::string strPath;
    std::string strQuery;  // after "?", still encoded
};

CRequestLine Below(const std::string& address, const OnlineSettings& online)
{
    const std::string site = res::TableSite(online.strTopScoreAddress);
    EXPECT_EQ(address.rfind(site, 0), 0U) << address;
    const std::string rest = address.substr(site.size());
    const std::size_t question = rest.find('?');
    if (question == std::string::npos)
        return {rest, {}};
    return {rest.substr(0, question), rest.substr(question + 1)};
}

OnlineSettings Club()
{
    OnlineSettings online;
    online.strTopScoreAddress = "http://club.example:8080/";
    return online;
}

// Profiles as the score dialog leaves them (RemoveQueryBreakers has taken out
// "&" and "="): spaces, signs the query treats specially, letters outside
// ASCII, empty fields.
CPlayerInfo Profile(std::string name, std::string city)
{
    CPlayerInfo info;
    info.name = WithoutQueryBreakers(std::move(name));
    info.realName = "Eva Nováková";
    info.eMail = "eva+hra@example.org";
    info.dateOfBirth = "1. 2. 1990";
    info.country = "";
    info.city = WithoutQueryBreakers(std::move(city));
    return info;
}

TEST(ProtocolRoundTripTest, SubmissionReadsBackAsTheGameSentIt)
{
    struct Case {
        const char* what;
        CPlayerInfo info;
        int score;
        int playground;
        int users;
    };
    const Case cases[] = {
        {"plain", Profile("Eva", "Brno"), 0, 0, 1},
        {"signs of the query", Profile("a+b%20c?d#e&f=g", "x/y;z"), 2147483647, 2, 4},
        {"letters outside ASCII", Profile("Žluťoučký kůň 🐍", "Ústí nad Labem"), 1234, 1, 2},
        {"empty name", Profile("", ""), 5, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayerInfo info = c.info;
        info.score = c.score;
        GameSettings settings;
        settings.nPlaygroundSize = c.playground;
        settings.nNumberOfUsers = c.users;
        const OnlineSettings online = Club();

        const CRequestLine request =
            Below(SubmitPageAddress(online) + SubmissionQuery(info, settings), online);
        EXPECT_EQ(request.strPath, protocol::kSubmitPath);
        CScoreEntry entry;
        std::string strError;
        ASSERT_TRUE(ParseSubmission(CQueryString(request.strQuery), entry, strError)) << strError;
        EXPECT_EQ(entry.strName, info.name);
        EXPECT_EQ(entry.nScore, c.score);
        EXPECT_EQ(entry.strRealName, info.realName);
        EXPECT_EQ(entry.strEmail, info.eMail);
        EXPECT_EQ(entry.strBirthDate, info.dateOfBirth);
        EXPECT_EQ(entry.strCountry, info.country);
        EXPECT_EQ(entry.strCity, info.city);
        EXPECT_EQ(entry.nPlayground, c.playground);
        EXPECT_EQ(entry.nUsers, c.users);
    }
}

// The table page the game opens is one the table serves, with the playground
// and the day it asked for; today's page with the player's entry marks that
// entry.
TEST(ProtocolRoundTripTest, TablePagesReadBackAsTheGameOpenedThem)
{
    const OnlineSettings online = Club();
    const CPageTexts& czech = PageTexts(ELanguage::Czech);
    for (const int playground : {0, 1, 2}) {
        for (const bool today : {false, true}) {
            SCOPED_TRACE(std::to_string(playground) + (today ? " today" : " all time"));
            const CRequestLine request = Below(TablePageAddress(today, playground, online), online);
            EXPECT_EQ(request.strPath, czech.strTablePath);
            CTableRequest table;
            std::string strError;
            ASSERT_TRUE(ParseTableRequest(CQueryString(request.strQuery), czech, table, strError))
                << strError;
            EXPECT_EQ(table.nPlayground, playground);
            EXPECT_EQ(table.bToday, today);
            EXPECT_FALSE(table.bHighlight);
        }
    }

    CPlayerInfo info = Profile("Jan Novák+1", "Praha");
    info.score = 987;
    GameSettings settings;
    settings.nPlaygroundSize = 2;
    const CRequestLine request = Below(ResultPageAddress(info, settings, online), online);
    EXPECT_EQ(request.strPath, czech.strTablePath);
    CTableRequest table;
    std::string strError;
    ASSERT_TRUE(ParseTableRequest(CQueryString(request.strQuery), czech, table, strError))
        << strError;
    EXPECT_EQ(table.nPlayground, 2);
    EXPECT_TRUE(table.bToday);
    ASSERT_TRUE(table.bHighlight);
    EXPECT_EQ(table.strName, info.name);
    EXPECT_EQ(table.nScore, 987);
    EXPECT_EQ(table.strEmail, info.eMail);
}

TEST(ProtocolRoundTripTest, ScoresListReadsBackAsTheGameAskedForIt)
{
    const OnlineSettings online = Club();
    struct Case {
        bool today;
        int playground;
        int limit;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 1, 10}, Case{true, 2, kMaxScoresLimit}}) {
        const CRequestLine request =
            Below(ScoresApiAddress(c.today, c.playground, c.limit, online), online);
        EXPECT_EQ(request.strPath, protocol::kScoresPath);
        CScoresRequest scores;
        std::string strError;
        ASSERT_TRUE(ParseScoresRequest(CQueryString(request.strQuery), scores, strError))
            << strError;
        EXPECT_EQ(scores.bToday, c.today);
        EXPECT_EQ(scores.nPlayground, c.playground);
        EXPECT_EQ(scores.nLimit, c.limit);
    }
}

// The entry's id and token go out in the stored reply's headers, which the
// game's HTTP client hands over with small letters, and come back in the
// upload's address.
TEST(ProtocolRoundTripTest, UploadNamesTheEntryTheReplyHeadersGave)
{
    const std::string token(kEntryTokenLength, 'a');
    HttpReply stored;
    stored.headers = {{"content-type", "text/html; charset=utf-8"},
                      {"x-glidex-entry-id", "9007199254740993"},
                      {"x-glidex-entry-token", token}};
    const std::string id = stored.Header(protocol::kEntryIdHeader);
    ASSERT_EQ(id, "9007199254740993");
    ASSERT_EQ(stored.Header(protocol::kEntryTokenHeader), token);

    const OnlineSettings online = Club();
    const CRequestLine request = Below(VerifyAddress(id, token, online), online);
    EXPECT_EQ(request.strPath, protocol::kVerifyPath);
    std::int64_t nId = 0;
    std::string strToken;
    ASSERT_TRUE(ParseVerifyQuery(CQueryString(request.strQuery), nId, strToken));
    EXPECT_EQ(nId, 9007199254740993);
    EXPECT_EQ(strToken, token);
}

// A desktop language picks the table's pages in it, and the Czech ones where
// the table has none.
TEST(ProtocolRoundTripTest, LanguagesWithoutPagesFallBackToCzech)
{
    const struct {
        std::string_view language;
        std::string_view code;
    } cases[] = {{"en", "en"}, {"en_GB", "en"}, {"en_US.UTF-8", "en"}, {"cs", "cs"},
                 {"de", "cs"}, {"", "cs"},      {"eng", "cs"}};
    for (const auto& c : cases)
        EXPECT_EQ(protocol::TablePagesFor(c.language).strLangCode, c.code) << c.language;
}

}  // namespace
