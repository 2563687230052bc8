// The libcurl client against a scripted server on 127.0.0.1: what counts as
// opened and as read, the 60000-byte cut, the redirect limit, the request it
// sends, and that every hostile reply ends within the timeouts.
#include "CurlHttpClient.h"
#include "ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Mode = CScriptedServer::Mode;

// Short, so that the cases that run into a timeout don't hold up the suite.
const HttpTimeouts kShort{500, 1500};

// The length of 0 tells the client that the reply is complete without a body.
std::string RedirectTo(const std::string& location)
{
    return "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// The body size is checked even where reading failed: a body cut short keeps the 300 characters
// that arrived.
struct ClientCase {
    const char* what;
    Mode mode;
    std::string reply;
    bool opened;
    bool readOk;
    std::size_t bodySize;
};

TEST(CurlHttpClientTest, HostileRepliesEndCleanly)
{
    // 50000 + 11 + 50000 = 100011 characters, well past the limit, with the marker ending at
    // 50011, before the cut. A reply cut at the limit still counts as read in full.
    const std::string big = std::string(50000, 'a') + "@!@ready@!@" + std::string(50000, 'b');
    // Opened means that a final response came, whatever its status: the 500 page counts, with its
    // 14 characters, and so does a 302 that names no target. A redirect that cannot be followed to
    // its end leaves nothing opened and no body.
    const std::vector<ClientCase> cases = {
        {"2 characters", Mode::Reply, CScriptedServer::Response(200, "ok"), true, true, 2},
        {"100 KB, cut at 60000 bytes", Mode::Reply, CScriptedServer::Response(200, big), true, true,
         kReplyLimit},
        {"an error status with a body", Mode::Reply,
         CScriptedServer::Response(500, "<h1>chyba</h1>"), true, true, 14},
        {"a body cut short", Mode::CutBody, std::string(300, 'c'), true, false, 300},
        {"no status line at all", Mode::Reply, "", false, false, 0},
        {"silence", Mode::NeverAnswer, "", false, false, 0},
        {"a redirect loop", Mode::RedirectLoop, "", false, false, 0},
        // The final target is what counts as opened, not the redirect to it.
        {"a redirect to a closed port", Mode::Reply,
         RedirectTo("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), false, false, 0},
        {"a redirect to a file", Mode::Reply, RedirectTo("file:///etc/passwd"), false, false, 0},
        {"a redirect to ftp", Mode::Reply, RedirectTo("ftp://127.0.0.1/x"), false, false, 0},
        {"a redirect without a target is a page", Mode::Reply,
         "HTTP/1.0 302 Found\r\nContent-Length: 7\r\n\r\nmissing", true, true, 7},
    };
    // The waits set as the application sets them, from the settings file.
    CCurlHttpClient client;
    client.SetTimeouts(kShort);
    // One client serves all the cases, so a request that failed must not spoil the next; the
    // server is new for each.
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedServer server(c.mode, c.reply);
        const auto start = std::chrono::steady_clock::now();
        const HttpReply reply = client.Get(server.Address("/glidex/cz/glidex.asp?name=x"));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(reply.bOpened, c.opened);
        EXPECT_EQ(reply.bReadOk, c.readOk);
        EXPECT_EQ(reply.body.size(), c.bodySize);
        // The extra second allows for a slow test machine; a request that ignored its total
        // timeout would still be caught.
        EXPECT_LT(took, std::chrono::milliseconds(kShort.totalMs + 1000));
    }
}

TEST(CurlHttpClientTest, AClosedPortIsNotOpened)
{
    CCurlHttpClient client(kShort);
    const HttpReply reply =
        client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/glidex/cz/glidex.asp");
    // A refused connection is reported through the flags, as a reply like any other.
    EXPECT_FALSE(reply.bOpened);
    EXPECT_FALSE(reply.bReadOk);
}

// libcurl is loaded at the first request; a machine without it answers as
// one without a network does, request after request.
TEST(CurlHttpClientTest, WithoutTheLibraryNoRequestIsOpened)
{
    // The server is up and would answer, so the failures below come from the library name alone.
    CScriptedServer server(Mode::Reply, CScriptedServer::Response(200, "ok"));
    CCurlHttpClient client(kShort, "libglidex-no-such-curl.so.4");
    const HttpReply replies[] = {client.Get(server.Address("/a")),
                                 client.GetUpTo(server.Address("/a"), 10),
                                 client.Post(server.Address("/a"), "x=1", "text/plain")};
    // All three went through the same client, so the calls after the first failed load must fail
    // in the same way, with status 0 and no text left over.
    for (const HttpReply& reply : replies) {
        EXPECT_FALSE(reply.bOpened);
        EXPECT_FALSE(reply.bReadOk);
        EXPECT_EQ(reply.nStatus, 0);
        EXPECT_EQ(reply.body, "");
    }
    // The real library beside it still works.
    EXPECT_TRUE(CCurlHttpClient(kShort).Get(server.Address("/a")).bReadOk);
}

TEST(CurlHttpClientTest, ARedirectLoopIsFollowedFiveTimes)
{
    CScriptedServer server(Mode::RedirectLoop);
    CCurlHttpClient(kShort).Get(server.Address("/a"));
    // The sixth reply redirects once more and is not followed, which is why the loop in the table
    // above counts as not opened.
    EXPECT_EQ(server.Requests().size(), 6u) << "the request and five redirects";
}

TEST(CurlHttpClientTest, SendsTheAgentNameAndNoCookiesAndAsksForNoCache)
{
    CScriptedServer server(Mode::Reply, CScriptedServer::Response(200, "hello world"));
    // The query is percent-encoded already and must arrive unchanged; encoding it again would turn
    // %C5 into %25C5.
    const HttpReply reply = CCurlHttpClient(kShort).Get(server.Address("/p?q=%C5%BE"));
    EXPECT_EQ(reply.body, "hello world");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string head = server.Requests()[0];
    // rfind from position 0 matches only at the very start, so this checks the request line
    // itself. The line breaks in the searches below tie each header to a whole line.
    EXPECT_EQ(head.rfind("GET /p?q=%C5%BE HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: Vokar\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Cookie"), std::string::npos) << head;
}

// A replay's upload: the body as it is, its type, no wait for "100
// continue"; the final response's headers come back with their status.
TEST(CurlHttpClientTest, PostsTheBodyAndKeepsTheFinalHeaders)
{
    const char kBody[] = "GLXR\0\x01\xff binary";  // a NUL and a high byte inside
    // The explicit length keeps all 14 bytes: built from the pointer alone, the string would end
    // at the NUL after GLXR. The 1 taken off is the literal's own closing NUL.
    const std::string body(kBody, sizeof kBody - 1);
    CScriptedServer server(Mode::Reply, "HTTP/1.0 202 Accepted\r\nX-Glidex-Entry-Id:  42 \r\n"
                                        "Content-Length: 2\r\n\r\nok");
    const HttpReply reply = CCurlHttpClient(kShort).Post(server.Address("/glidex/verify?id=42"),
                                                         body, "application/octet-stream");
    EXPECT_TRUE(reply.bReadOk);
    EXPECT_EQ(reply.nStatus, 202);
    // The server sent the name in mixed case and the value with spaces on both sides, so this
    // checks that names match in any case and values come back trimmed.
    EXPECT_EQ(reply.Header("x-glidex-entry-id"), "42");
    EXPECT_EQ(reply.Header("content-length"), "2");
    // Must stand before the redirect below, which sends this server a second request.
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request.rfind("POST /glidex/verify?id=42 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/octet-stream\r\n"), std::string::npos);
    EXPECT_EQ(request.find("Expect:"), std::string::npos) << request;
    // The body is the last 14 bytes of the request, compared byte for byte, NUL included.
    EXPECT_EQ(request.substr(request.size() - body.size()), body);

    // The second server only points to the first, whose 202 is then the final response. A header
    // that is absent reads as an empty string.
    CScriptedServer redirecting(Mode::Reply, RedirectTo(server.Address("/b")));
    const HttpReply followed = CCurlHttpClient(kShort).Get(redirecting.Address("/a"));
    EXPECT_EQ(followed.nStatus, 202);
    EXPECT_EQ(followed.Header("location"), "") << "only the final response's headers";
}

// The table covers being redirected to such an address; here it is asked for directly. The empty
// body shows that nothing of the file was read.
TEST(CurlHttpClientTest, OnlyHttpAndHttpsAreSpoken)
{
    const HttpReply reply = CCurlHttpClient(kShort).Get("file:///etc/passwd");
    EXPECT_FALSE(reply.bOpened);
    EXPECT_TRUE(reply.body.empty());
}

}  // namespace
