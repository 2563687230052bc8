// Paths, methods, oversized requests and the request log.
#include "ServerFixture.h"

#include <string>
#include <vector>

TEST_P(CServerTest, PathsAndMethods)
{
    struct Case {
        const char* method;
        const char* target;
        int nStatus;
    };
    const std::vector<Case> cases = {
        {"GET", "/", 200},
        {"GET", "/?from=game", 200},
        {"GET", "/nothing", 404},
        {"GET", "/glidex/cz/", 404},
        {"GET", "/GLIDEX/cz/glidex.asp?name=a&score=1&playground=1&usersnr=1", 404},
        {"GET", "/glidex/cz/glidex.asp/extra?name=a&score=1&playground=1&usersnr=1", 404},
        {"POST", "/", 405},
        {"PUT", "/glidex/cz/glidex.asp?name=a&score=1&playground=1&usersnr=1", 405},
        {"DELETE", "/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0", 405},
        {"OPTIONS", "/", 405},
        // The tables in English; no other language, and one submission path.
        {"GET", "/glidex/en/topscore_en.asp?section=1&playground=1&today=0", 200},
        {"HEAD", "/glidex/en/topscore_en.asp?section=1&playground=1&today=1", 200},
        {"DELETE", "/glidex/en/topscore_en.asp?section=1&playground=1&today=0", 405},
        {"GET", "/glidex/de/topscore_de.asp?section=1&playground=1&today=0", 404},
        {"GET", "/glidex/en/topscore_cz.asp?section=1&playground=1&today=0", 404},
        {"GET", "/glidex/cz/topscore_en.asp?section=1&playground=1&today=0", 404},
        {"GET", "/glidex/EN/topscore_en.asp?section=1&playground=1&today=0", 404},
        {"GET", "/glidex/en/", 404},
        {"GET", "/glidex/en/glidex.asp?name=a&score=1&playground=1&usersnr=1", 404},
        {"GET", "/glidex/en/topscore_en.asp/extra?section=1&playground=1&today=0", 404},
        // The scores as JSON.
        {"GET", "/glidex/api/scores", 200},
        {"GET", "/glidex/api/scores?playground=2&today=1&limit=100", 200},
        {"HEAD", "/glidex/api/scores?playground=0", 200},
        {"POST", "/glidex/api/scores", 405},
        {"DELETE", "/glidex/api/scores?playground=1", 405},
        {"GET", "/glidex/api/scores/", 404},
        {"GET", "/glidex/api/", 404},
        {"GET", "/glidex/API/scores", 404},
        {"GET", "/glidex/cz/scores", 404},
    };
    for (const Case& c : cases) {
        const CHttpResult reply = Request(Port(), c.target, c.method);
        EXPECT_EQ(reply.nStatus, c.nStatus) << c.method << " " << c.target;
        EXPECT_EQ(reply.HasHeader("Allow: GET, HEAD"), c.nStatus == 405)
            << c.method << " " << c.target;
        EXPECT_EQ(reply.strBody.find(kMarker), std::string::npos) << c.method << " " << c.target;
    }
    EXPECT_EQ(CountEntries(), 0);
}

TEST_P(CServerTest, HeadAnswersWithoutBodyAndNeverRecords)
{
    const CHttpResult home = Request(Port(), "/", "HEAD");
    EXPECT_EQ(home.nStatus, 200);
    EXPECT_TRUE(home.strBody.empty());
    EXPECT_EQ(Request(Port(), std::string(kSubmitPath) + "?" + kGameQuery, "HEAD").nStatus, 200);
    EXPECT_EQ(Request(Port(), std::string(kSubmitPath) + "?name=a", "HEAD").nStatus, 400);
    EXPECT_EQ(CountEntries(), 0);
}

TEST_P(CServerTest, HomePageLinksTheSixTables)
{
    const std::string page = Get("/").strBody;
    for (int size = 0; size < 3; ++size)
        for (int today = 0; today < 2; ++today)
            EXPECT_NE(page.find("href=\"/glidex/cz/topscore_cz.asp?section=1&amp;playground=" +
                                std::to_string(size) + "&amp;today=" + std::to_string(today) +
                                "\""),
                      std::string::npos)
                << size << today;
    for (const char* size : {"malé", "standard", "velké"})
        EXPECT_NE(page.find(size), std::string::npos) << size;
    EXPECT_NE(page.find("<html lang=\"cs\">"), std::string::npos);
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
}

TEST_P(CServerTest, OversizedRequestsAreRefusedAndTheServerGoesOn)
{
    const CHttpResult longQuery =
        Submit("name=" + std::string(100 * 1024, 'a') + "&score=1&playground=1&usersnr=1");
    EXPECT_EQ(longQuery.nStatus, 414);

    std::string flood = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 5000; ++i)
        flood += "X-Flood-" + std::to_string(i) + ": aaaaaaaaaaaaaaaaaaaa\r\n";
    flood += "\r\n";
    EXPECT_EQ(SendRaw(Port(), flood).nStatus, 431);

    // Too many fields for the server's memory: no reply can be built, but
    // the connection is closed at once rather than left hanging, and the
    // request is logged once (and leaks nothing, as the sanitizer build
    // checks when the server exits).
    std::string fields;
    for (int i = 0; i < 2000; ++i)
        fields += "&f" + std::to_string(i) + "=";
    const std::size_t logBefore = m_server.Log().size();
    const CHttpResult manyFields = Submit("name=a&score=1&playground=1&usersnr=1" + fields);
    EXPECT_TRUE(manyFields.bClosedByServer);
    EXPECT_EQ(manyFields.strBody.find(kMarker), std::string::npos);
    // (libmicrohttpd adds lines of its own about the exhausted memory.)
    const std::string logged = m_server.Log().substr(logBefore);
    const std::size_t line = logged.find("- /glidex/cz/glidex.asp dropped ");
    EXPECT_NE(line, std::string::npos) << logged;
    EXPECT_EQ(logged.find("/glidex/cz/glidex.asp", line + 3), std::string::npos) << logged;

    // The longest submission the game can make still fits: every text at
    // the limit, each letter two bytes, six characters encoded.
    std::string letters;
    for (int i = 0; i < 300; ++i)
        letters += "%C5%99";
    const std::string longest = "name=" + letters + "&score=1&realname=" + letters +
                                "&email=" + letters + "&date=" + letters + "&country=" + letters +
                                "&city=" + letters + "&playground=1&usersnr=1";
    const CHttpResult reply = Submit(longest);
    EXPECT_EQ(reply.nStatus, 200);
    EXPECT_NE(reply.strBody.find(kMarker), std::string::npos);
    EXPECT_EQ(CountEntries(), 1);
}

TEST_P(CServerTest, LogsOneLinePerRequestWithoutTheQuery)
{
    ASSERT_EQ(Submit(kGameQuery).nStatus, 200);
    ASSERT_EQ(Get("/nothing?x=1").nStatus, 404);
    ASSERT_EQ(Request(Port(), "/", "POST").nStatus, 405);
    const std::string log = m_server.Log();
    const std::vector<std::string> expected = {"GET /glidex/cz/glidex.asp 200 ",
                                               "GET /nothing 404 ", "POST / 405 "};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        const std::size_t end = log.find('\n', at);
        EXPECT_EQ(log.substr(end - 3, 3), " ms") << log;
    }
    EXPECT_EQ(log.find("score"), std::string::npos);
    EXPECT_EQ(log.find('?'), std::string::npos);
}

TEST_P(CServerTest, ConnectionStaysOpenForTheNextRequest)
{
    // Two requests on one connection; only the second asks to close it.
    const std::string first = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string second =
        "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const CHttpResult reply = SendRaw(Port(), first + second);
    EXPECT_EQ(reply.nStatus, 200);
    EXPECT_FALSE(reply.HasHeader("Connection: close"));
    EXPECT_NE(reply.strBody.find("HTTP/1.1 404"), std::string::npos) << "no second reply";
}
