// The headers of every answer: the site's pages, its error pages, and the
// answers libmicrohttpd gives itself to requests it cannot read.
#include "ServerFixture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The values of every header line with this name (any case).
std::vector<std::string> HeaderValues(const std::string& headers, const std::string& name)
{
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    std::vector<std::string> values;
    const std::string wanted = lower(name) + ":";
    std::size_t at = headers.find("\r\n");
    while (at != std::string::npos) {
        const std::size_t start = at + 2;
        at = headers.find("\r\n", start);
        const std::string line =
            headers.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (lower(line.substr(0, wanted.size())) == wanted) {
            const std::size_t value = line.find_first_not_of(' ', wanted.size());
            values.push_back(value == std::string::npos ? "" : line.substr(value));
        }
    }
    return values;
}

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

struct CHeadersCase {
    const char* what;
    std::string request;
    int nStatus;
    const char* contentType = kHtml;
};

std::string GetRequest(const std::string& target, const std::string& extraHeaders = "")
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Connection: close\r\n\r\n";
}

void ExpectCommonHeaders(const CHttpResult& reply, const std::string& what,
                         const char* contentType = kHtml)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Content-Type", contentType},
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
        {"X-Frame-Options", "DENY"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"X-Glidex-Topscore", "1"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(HeaderValues(reply.strHeaders, name), std::vector<std::string>{value})
            << what << ": " << name << "\n"
            << reply.strHeaders;
}

}  // namespace

TEST_P(CServerTest, EveryAnswerCarriesTheSecurityHeadersAndTheServersMark)
{
    const std::string submit = std::string(kSubmitPath) + "?";
    const std::string table = "/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0";
    const std::string englishTable = "/glidex/en/topscore_en.asp?section=1&playground=1&today=0";
    std::string headerFlood;
    for (int i = 0; i < 5000; ++i)
        headerFlood += "X-Flood-" + std::to_string(i) + ": aaaaaaaaaaaaaaaaaaaa\r\n";

    const std::vector<CHeadersCase> cases = {
        {"home page", GetRequest("/"), 200},
        {"home page, HEAD", "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 200},
        {"submission", GetRequest(submit + kGameQuery), 200},
        {"table", GetRequest(table), 200},
        {"table with the entry",
         GetRequest(table + "&name=Ji%C5%99%C3%AD%20K&score=1234&email=jiri.kral%40example.cz"),
         200},
        {"refused submission",
         GetRequest(submit + "name=a%E2%80%AE&score=5&playground=1&usersnr=1"), 400},
        {"bad table query", GetRequest("/glidex/cz/topscore_cz.asp?section=1&playground=7&today=0"),
         400},
        {"English table", GetRequest(englishTable), 200},
        {"English table with the entry",
         GetRequest(englishTable +
                    "&name=Ji%C5%99%C3%AD%20K&score=1234&email=jiri.kral%40example.cz"),
         200},
        {"bad English table query",
         GetRequest("/glidex/en/topscore_en.asp?section=1&playground=7&today=0"), 400},
        {"scores as JSON", GetRequest("/glidex/api/scores?playground=1&limit=5"), 200, kJson},
        {"bad scores query", GetRequest("/glidex/api/scores?limit=0"), 400, kPlainText},
        {"scores, unknown method",
         "PUT /glidex/api/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
         "0\r\nConnection: close\r\n\r\n",
         405, kPlainText},
        {"unknown language", GetRequest("/glidex/de/topscore_de.asp?section=1&playground=1"), 404},
        {"unknown page", GetRequest("/nothing"), 404},
        {"unknown method",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         405},
        // Answered by libmicrohttpd before the site sees the request.
        {"request line too long", GetRequest(submit + "name=" + std::string(100 * 1024, 'a')), 414},
        {"headers too large", GetRequest("/", headerFlood), 431},
        {"body too large", GetRequest("/", "Content-Length: 99999999999999999999999\r\n"), 413},
        {"malformed Content-Length", GetRequest("/", "Content-Length: abc\r\n"), 400},
        {"unknown HTTP version", "GET / HTTP/2.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
         505},
    };
    for (const CHeadersCase& c : cases) {
        const CHttpResult reply = SendRaw(Port(), c.request);
        EXPECT_EQ(reply.nStatus, c.nStatus) << c.what;
        ExpectCommonHeaders(reply, c.what, c.contentType);
    }

    // With the entries' table gone, the database cannot answer: 503.
    ExecSql("ALTER TABLE scores RENAME TO scores_away");
    for (const std::string& target : {submit + kGameQuery, table + "&name=a&score=1&email=b",
                                      englishTable + "&name=a&score=1&email=b"}) {
        const CHttpResult reply = SendRaw(Port(), GetRequest(target));
        EXPECT_EQ(reply.nStatus, 503) << target;
        ExpectCommonHeaders(reply, "database away: " + target);
    }
    const CHttpResult scores = SendRaw(Port(), GetRequest("/glidex/api/scores?limit=7"));
    EXPECT_EQ(scores.nStatus, 503);
    ExpectCommonHeaders(scores, "database away: scores", kPlainText);
}
