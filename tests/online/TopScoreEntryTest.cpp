// The score submission and the page commands against fakes of the network,
// the browser and the window: the steps and their order, the addresses, the
// verdict on the reply, and the link that always ends as the home page.
#include "GamePlay.h"
#include "OnlineFakes.h"
#include "QueryText.h"
#include "TopScoreAddresses.h"
#include "TopScoreEntry.h"
#include "TopScoreReply.h"
#include "WebPages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

const std::string kTable = "http://127.0.0.1:9999";
const std::string kHome = "http://home.example/";

const std::string& Text(int id) { return res::LoadString(id); }

class TopScoreEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_online.strTopScoreAddress = kTable + "/";
        m_online.strHomePageAddress = kHome;
        m_game.m_settings.nNumberOfUsers = 1;
        m_game.m_settings.nPlaygroundSize = 2;
        m_game.m_eLink = LinkAction::SendScore;
        CPlayerInfo& info = Player(1);
        info.playerType = PersonPlayer;
        info.name = "Pepa";
        info.score = 120;
        info.realName = "Josef Novák";
        info.eMail = "pepa@example.cz";
        info.dateOfBirth = "1.2.1990";
        info.country = "ČR";
        info.city = "Ústí nad Labem";
    }

    CPlayerInfo& Player(int n) { return m_game.Snake(n).playerInfo; }

    // Sends the score with the network answering `reply`; the calls made.
    std::vector<std::string> Send(const HttpReply& reply)
    {
        CFakeHttpClient http(m_log, reply);
        CFakeUrlOpener opener(m_log);
        CFakeOnlineHost host(m_log, &http, &opener, m_online);
        SendTopScore(m_game, host);
        return m_log.calls;
    }

    OnlineSettings m_online;
    CRandom m_random;
    CBoard m_board;
    CGamePlay m_game{m_board, m_random, [] { return std::time_t{0}; }};
    CallLog m_log;
};

HttpReply Answer(std::string body) { return Reply(true, true, std::move(body)); }

const std::string kSubmission =
    kTable + "/glidex/cz/glidex.asp?name=Pepa&score=120&realname=Josef%20Nov%C3%A1k"
             "&email=pepa%40example.cz&date=1.2.1990&country=%C4%8CR"
             "&city=%C3%9Ast%C3%AD%20nad%20Labem&playground=2&usersnr=1";
const std::string kResult = kTable + "/glidex/cz/topscore_cz.asp?section=1&playground=2&today=1"
                                     "&name=Pepa&score=120&email=pepa%40example.cz";

// Every byte but the unreserved ASCII letters, digits and "-._~" as %XX in
// capitals, UTF-8 byte by byte.
TEST(QueryTextTest, EscapesAllButUnreservedBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b#", "a%20b%23"},
        {"/?&=+%@:", "%2F%3F%26%3D%2B%25%40%3A"},
        {std::string("\0\x01\x7F", 3), "%00%01%7F"},
        {"Ž\xFF", "%C5%BD%FF"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeQueryValue(text), escaped) << text;
}

TEST_F(TopScoreEntryTest, ARecordedEntryOpensTodaysTableWithItThenTheLinkIsTheHomePage)
{
    const auto calls = Send(Answer("<html>@!@ready@!@</html>"));
    const std::vector<std::string> expected = {"busy", "get " + kSubmission, "open " + kResult,
                                               "arrow", "link"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(m_game.m_eLink, LinkAction::HomePage);
}

// Each reply and what the player sees: the message, whether the page opens.
struct ReplyCase {
    const char* what;
    HttpReply reply;
    std::vector<std::string> between;  // calls between the request and the arrow cursor
    bool bStillOffered = false;        // the link still offers the entry afterwards
};

TEST_F(TopScoreEntryTest, TheReplyDecidesTheMessageAndThePage)
{
    const std::string longPage = std::string(30000, 'x') + "@!@ready@!@" + std::string(60000, 'y');
    const std::string lateMarker = std::string(59995, 'x') + "@!@ready@!@";
    const std::vector<ReplyCase> cases = {
        {"no answer", Reply(false, false, ""), {"message 136"}, true},
        {"an answer whose body could not be read", Reply(true, false, "@!@ready@!@"), {}},
        {"2 characters", Answer("ok"), {}},
        {"5 characters", Answer("ready"), {}},
        {"5 characters in 10 bytes", Answer("žžžžž"), {}},
        {"6 characters without the marker", Answer("failed"), {"message 149", "open " + kResult}},
        {"200 characters without the marker",
         Answer(std::string(200, 'a')),
         {"message 149", "open " + kResult}},
        {"the marker in the middle of a long page", Answer(longPage), {"open " + kResult}},
        {"the marker across byte 60000", Answer(lateMarker), {"message 149", "open " + kResult}},
        {"the marker after a NUL",
         Answer(std::string("abcdefg\0@!@ready@!@", 19)),
         {"message 149", "open " + kResult}},
        {"an error page with the marker", Answer("<h1>500</h1>@!@ready@!@"), {"open " + kResult}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.calls.clear();
        m_game.m_eLink = LinkAction::SendScore;
        std::vector<std::string> expected = {"busy", "get " + kSubmission};
        expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.insert(expected.end(), {"arrow", "link"});
        EXPECT_EQ(Send(c.reply), expected);
        EXPECT_EQ(m_game.m_eLink, c.bStillOffered ? LinkAction::SendScore : LinkAction::HomePage);
    }
}

// A recorded entry that the table names gets the game's replay, before
// the page opens so that the page shows it verified; without a name, an
// odd one, or a replay, nothing is posted and the steps are the old ones.
TEST_F(TopScoreEntryTest, ARecordedEntryGetsTheGamesReplay)
{
    struct Case {
        const char* what;
        std::string id, token, replay;
        bool posted;
    };
    const std::string token(32, 'a');
    const Case cases[] = {
        {"named entry", "42", token, "GLXR-replay", true},
        {"no entry named", "", "", "GLXR-replay", false},
        {"an id that is no number", "4 2", token, "GLXR-replay", false},
        {"a token that is no hex", "42", "ab&cd", "GLXR-replay", false},
        {"no replay", "42", token, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.calls.clear();
        HttpReply stored = Answer("@!@ready@!@");
        if (!c.id.empty())
            stored.headers = {{"x-glidex-entry-id", c.id}, {"x-glidex-entry-token", c.token}};
        CFakeHttpClient http(m_log, stored);
        CFakeUrlOpener opener(m_log);
        CFakeOnlineHost host(m_log, &http, &opener, m_online);
        host.replay = c.replay;
        SendTopScore(m_game, host);
        std::vector<std::string> expected = {"busy", "get " + kSubmission};
        if (c.posted)
            expected.push_back("post " + kTable + "/glidex/verify?id=42&token=" + token +
                               " 11 bytes application/octet-stream");
        expected.insert(expected.end(), {"open " + kResult, "arrow", "link"});
        EXPECT_EQ(m_log.calls, expected);
    }
    // An entry the table did not take gets nothing.
    m_log.calls.clear();
    HttpReply refused = Answer("failed");
    refused.headers = {{"x-glidex-entry-id", "42"}, {"x-glidex-entry-token", token}};
    CFakeHttpClient http(m_log, refused);
    CFakeUrlOpener opener(m_log);
    CFakeOnlineHost host(m_log, &http, &opener, m_online);
    host.replay = "GLXR-replay";
    SendTopScore(m_game, host);
    for (const std::string& call : m_log.calls)
        EXPECT_EQ(call.rfind("post", 0), std::string::npos) << call;
}

TEST_F(TopScoreEntryTest, TextsLoseAmpersandsAndEqualSignsAndTravelPercentEncoded)
{
    Player(1).name = "A&B=C";
    Player(1).realName = "Jiří # ? + % Řehoř";
    Player(1).city = "a=b&c";
    Send(Answer("@!@ready@!@ recorded"));
    EXPECT_EQ(Player(1).name, "ABC") << "the record keeps the shortened text";
    EXPECT_EQ(Player(1).city, "abc");
    EXPECT_EQ(Player(1).realName, "Jiří # ? + % Řehoř");
    ASSERT_GE(m_log.calls.size(), 3u);
    EXPECT_EQ(m_log.calls[1],
              "get " + kTable +
                  "/glidex/cz/glidex.asp?name=ABC&score=120"
                  "&realname=Ji%C5%99%C3%AD%20%23%20%3F%20%2B%20%25%20%C5%98eho%C5%99"
                  "&email=pepa%40example.cz&date=1.2.1990&country=%C4%8CR&city=abc"
                  "&playground=2&usersnr=1");
    EXPECT_EQ(m_log.calls[2], "open " + kTable +
                                  "/glidex/cz/topscore_cz.asp?section=1&playground=2&today=1"
                                  "&name=ABC&score=120&email=pepa%40example.cz");
}

TEST_F(TopScoreEntryTest, OnlyThePersonAmongThePlayersTakingPartIsSent)
{
    m_game.m_settings.nNumberOfUsers = 3;
    Player(1).playerType = ComputerPlayer;
    Player(2).playerType = PersonPlayer;
    Player(2).name = "Dvojka";
    Player(2).score = 7;
    Player(3).playerType = ComputerPlayer;
    Player(4).playerType = PersonPlayer;  // not taking part
    Player(4).name = "Ctyrka";
    const auto calls = Send(Answer("@!@ready@!@"));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[1].find("?name=Dvojka&score=7&"), std::string::npos) << calls[1];
    EXPECT_NE(calls[1].find("&usersnr=3"), std::string::npos);
    EXPECT_EQ(calls[1].find("Ctyrka"), std::string::npos);
}

TEST_F(TopScoreEntryTest, WithoutAClientNothingIsSentYetTheLinkBecomesTheHomePage)
{
    CFakeUrlOpener opener(m_log);
    CFakeOnlineHost host(m_log, nullptr, &opener, m_online);
    SendTopScore(m_game, host);
    const std::vector<std::string> expected = {"busy", "arrow", "link"};
    EXPECT_EQ(m_log.calls, expected);
}

TEST_F(TopScoreEntryTest, PageCommandsOpenTheirAddressForEachPlaygroundSize)
{
    CFakeUrlOpener opener(m_log);
    CFakeOnlineHost host(m_log, nullptr, &opener, m_online);
    for (int size = 0; size <= 2; ++size) {
        SCOPED_TRACE(size);
        const std::string n = std::to_string(size);
        const std::string tables = kTable + "/glidex/cz/topscore_cz.asp?section=1&playground=" + n;
        const std::pair<WebPage, std::string> pages[] = {
            {WebPage::Home, kHome},
            {WebPage::TableAll, tables + "&today=0"},
            {WebPage::TableToday, tables + "&today=1"},
        };
        for (const auto& [page, address] : pages) {
            m_log.calls.clear();
            OpenWebPage(page, size, host);
            const std::vector<std::string> expected = {"busy", "open " + address, "arrow"};
            EXPECT_EQ(m_log.calls, expected);
        }
    }
}

TEST(OnlineAddressesTest, TheSettingsGiveTheHomePageAndTheTablesPages)
{
    OnlineSettings club;
    club.strTopScoreAddress = "http://table.example:81/club///";
    club.strHomePageAddress = "http://home.example";
    CPlayerInfo info;
    info.name = "Pepa Z";
    info.score = 12;
    info.eMail = "p@example.cz";
    GameSettings settings;
    settings.nPlaygroundSize = 2;

    const std::string site = "http://table.example:81/club/glidex/cz/";
    EXPECT_EQ(HomePageAddress(club), "http://home.example/");
    EXPECT_EQ(SubmitPageAddress(club), site + "glidex.asp");
    EXPECT_EQ(TablePageAddress(false, 1, club),
              site + "topscore_cz.asp?section=1&playground=1&today=0");
    EXPECT_EQ(TablePageAddress(true, 0, club),
              site + "topscore_cz.asp?section=1&playground=0&today=1");
    EXPECT_EQ(ResultPageAddress(info, settings, club),
              site + "topscore_cz.asp?section=1&playground=2&today=1&name=Pepa%20Z&score=12"
                     "&email=p%40example.cz");
}

TEST(OnlineAddressesTest, TheStringTableHoldsTheDefaultTablesAddresses)
{
    EXPECT_EQ(Text(res::IDS_HOMEPAGE), "http://127.0.0.1:8735/");
    EXPECT_EQ(Text(res::IDS_HOMEPAGE_ABOUT), "http://127.0.0.1:8735/");
    EXPECT_EQ(Text(res::IDS_CONTACT_MAIL), "hraci@glidex.example");
    EXPECT_EQ(Text(res::IDS_SUBMIT_PAGE), "http://127.0.0.1:8735/glidex/cz/glidex.asp");
    EXPECT_EQ(Text(res::IDS_TOPSCORE_TODAY_ENTRY),
              "http://127.0.0.1:8735/glidex/cz/topscore_cz.asp?section=1&playground=%d"
              "&today=1&name=%s&score=%d&email=%s");
    EXPECT_EQ(HomePageAddress(OnlineSettings()), Text(res::IDS_HOMEPAGE));
}

}  // namespace
