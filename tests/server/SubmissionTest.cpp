// The submission page: what is recorded, what is refused, how texts arrive.
#include "ServerFixture.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

TEST_P(CServerTest, GameSubmissionIsAcknowledgedAndListedInBothTables)
{
    const CHttpResult reply = Submit(kGameQuery);
    EXPECT_EQ(reply.nStatus, 200);
    EXPECT_NE(reply.strBody.find(kMarker), std::string::npos);
    EXPECT_TRUE(reply.HasHeader("Content-Type: text/html; charset=utf-8"));
    EXPECT_EQ(reply.strBody.rfind("<!DOCTYPE html>", 0), 0u);

    for (bool today : {false, true}) {
        const std::string page = Table(1, today);
        EXPECT_NE(page.find("<td>Jiří K</td><td class=\"n\">1234</td><td class=\"n\">1</td>"
                            "<td>Ústí nad Labem</td><td>Česká republika</td>"),
                  std::string::npos)
            << page;
    }
    EXPECT_EQ(Table(0, false).find("Jiří K"), std::string::npos);
    EXPECT_EQ(Table(2, true).find("Jiří K"), std::string::npos);
}

// Submissions that arrive together are committed together: each is answered
// with the marker and the id of its own entry, and every one is stored.
TEST_P(CServerTest, SubmissionsArrivingTogetherAreEachStoredUnderTheirOwnId)
{
    constexpr int kClients = 24;
    constexpr int kEach = 5;
    std::vector<std::vector<CHttpResult>> replies(kClients);
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([this, c, &replies] {
            for (int i = 0; i < kEach; ++i)
                replies[c].push_back(SubmitScore("c" + std::to_string(c) + "n" + std::to_string(i),
                                                 c * 100 + i, "e%40x.cz", c % 3));
        });
    for (std::thread& client : clients)
        client.join();

    std::set<std::string> ids;
    for (int c = 0; c < kClients; ++c) {
        for (int i = 0; i < kEach; ++i) {
            const CHttpResult& reply = replies[c][i];
            ASSERT_EQ(reply.nStatus, 200) << c << "/" << i;
            EXPECT_NE(reply.strBody.find(kMarker), std::string::npos);
            const std::string id = reply.Header("X-Glidex-Entry-Id");
            ids.insert(id);
            EXPECT_EQ(m_db.Value("SELECT score FROM scores WHERE id = " + id + " AND name = 'c" +
                                 std::to_string(c) + "n" + std::to_string(i) + "'"),
                      c * 100 + i)
                << "entry " << id;
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kClients * kEach));
    EXPECT_EQ(CountEntries(), kClients * kEach);
}

struct SubmissionCase {
    const char* what;
    std::string query;
};

class CInvalidSubmissionTest : public CServerTest {};
INSTANTIATE_TEST_SUITE_P(Backends, CInvalidSubmissionTest,
                         ::testing::Values(EBackend::SQLite, EBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<EBackend>& test) {
                             return BackendName(test.param);
                         });

TEST_P(CInvalidSubmissionTest, IsRefusedWithoutMarkerAndNotStored)
{
    const std::string rest = "&playground=1&usersnr=1";
    const std::vector<SubmissionCase> cases = {
        {"no name", "score=5" + rest},
        {"no score", "name=a" + rest},
        {"no playground", "name=a&score=5&usersnr=1"},
        {"no usersnr", "name=a&score=5&playground=1"},
        {"empty score", "name=a&score=" + rest},
        {"negative score", "name=a&score=-1" + rest},
        {"signed score", "name=a&score=%2B5" + rest},
        {"score with letters", "name=a&score=12a" + rest},
        {"fractional score", "name=a&score=1.5" + rest},
        {"score with space", "name=a&score=%205" + rest},
        {"score just too big", "name=a&score=2147483648" + rest},
        {"score far too big", "name=a&score=99999999999999999999999" + rest},
        {"playground 3", "name=a&score=5&playground=3&usersnr=1"},
        {"playground 01", "name=a&score=5&playground=01&usersnr=1"},
        {"playground text", "name=a&score=5&playground=x&usersnr=1"},
        {"usersnr 0", "name=a&score=5&playground=1&usersnr=0"},
        {"usersnr 5", "name=a&score=5&playground=1&usersnr=5"},
        {"name of 301 characters", "name=" + Repeat("a", 301) + "&score=5" + rest},
        {"city of 301 two-byte letters", "name=a&score=5&city=" + Repeat("%C5%99", 301) + rest},
        {"control character in name", "name=a%0Ab&score=5" + rest},
        {"NUL in email", "name=a&score=5&email=a%00b" + rest},
        {"C1 control introducer in name", "name=a%C2%9B31mb&score=5" + rest},
        {"C1 next line in city", "name=a&score=5&city=Brno%C2%85" + rest},
        {"C1 first and last", "name=%C2%80&score=5&country=%C2%9F" + rest},
        // Bidirectional controls, which turn the rest of the row around.
        {"right-to-left override in name", "name=abc%E2%80%AEmoc.evil&score=5" + rest},
        {"left-to-right embedding in city", "name=a&score=5&city=%E2%80%AABrno" + rest},
        {"pop directional formatting in country", "name=a&score=5&country=CZ%E2%80%AC" + rest},
        {"left-to-right isolate in realname", "name=a&score=5&realname=%E2%81%A6Jan" + rest},
        {"pop directional isolate in email", "name=a&score=5&email=a%40b.cz%E2%81%A9" + rest},
        {"right-to-left mark in date", "name=a&score=5&date=1.%E2%80%8F2.1990" + rest},
        {"Arabic letter mark in name", "name=a%D8%9Cb&score=5" + rest},
        // Zero-width and invisible characters, which make names look alike
        // or empty.
        {"zero-width space in name", "name=Eva%E2%80%8B&score=5" + rest},
        {"zero-width joiner in city", "name=a&score=5&city=Br%E2%80%8Dno" + rest},
        {"word joiner in name", "name=E%E2%81%A0va&score=5" + rest},
        {"invisible plus in country", "name=a&score=5&country=CZ%E2%81%A4" + rest},
        {"byte order mark in name", "name=%EF%BB%BFEva&score=5" + rest},
        {"soft hyphen in name", "name=E%C2%ADva&score=5" + rest},
        {"soft hyphen as a Windows-1250 byte", "name=E%ADva&score=5" + rest},
        {"line separator in city", "name=a&score=5&city=Br%E2%80%A8no" + rest},
        {"Hangul filler as name", "name=%E3%85%A4&score=5" + rest},
        {"tag character in name", "name=Eva%F3%A0%81%81&score=5" + rest},
        // More than three combining marks on one character.
        {"four acute accents on a letter", "name=a" + Repeat("%CC%81", 4) + "&score=5" + rest},
        {"four marks from four blocks", "name=a%CC%80%E1%AA%B0%E1%B7%80%E2%83%90&score=5" + rest},
        {"thirty marks in city", "name=a&score=5&city=Z" + Repeat("%CD%AF", 30) + rest},
        {"four enclosing circles in country",
         "name=a&score=5&country=x" + Repeat("%E2%83%9D", 4) + rest},
        {"four half marks in realname",
         "name=a&score=5&realname=x" + Repeat("%EF%B8%A0", 4) + rest},
        {"four Cyrillic millions signs in email",
         "name=a&score=5&email=x" + Repeat("%D2%89", 4) + rest},
        {"four Thai tone marks in date",
         "name=a&score=5&date=%E0%B8%81" + Repeat("%E0%B9%89", 4) + rest},
        {"four marks with no letter before them",
         "name=" + Repeat("%CC%81", 4) + "&score=5" + rest},
        {"marks split by an invisible character",
         "name=a%CC%81%CC%81%E2%80%8B%CC%81%CC%81&score=5" + rest},
        {"marker as name, bad score", "name=%40!%40ready%40!%40&score=x" + rest},
    };
    for (const SubmissionCase& c : cases) {
        const CHttpResult reply = Submit(c.query);
        EXPECT_EQ(reply.nStatus, 400) << c.what;
        EXPECT_EQ(reply.strBody.find(kMarker), std::string::npos) << c.what;
        EXPECT_NE(reply.strBody.find("Výsledek nebyl zapsán"), std::string::npos) << c.what;
    }
    EXPECT_EQ(CountEntries(), 0);
}

TEST_P(CServerTest, EdgeValuesAreAccepted)
{
    const std::vector<SubmissionCase> cases = {
        {"score 0, playground 0", "name=a&score=0&playground=0&usersnr=1"},
        {"largest score, 4 players", "name=a&score=2147483647&playground=2&usersnr=4"},
        {"score with leading zeros", "name=a&score=007&playground=1&usersnr=1"},
        {"empty nickname", "name=&score=3&playground=1&usersnr=1"},
        {"only the required fields", "name=b&score=3&playground=1&usersnr=2"},
        {"city of 300 two-byte letters",
         "name=c&score=3&city=" + Repeat("%C5%99", 300) + "&playground=1&usersnr=1"},
        {"unknown fields ignored", "name=d&score=3&playground=1&usersnr=1&extra=1"},
        {"letters just past the C1 controls", "name=%C2%A0%C2%A9&score=3&playground=1&usersnr=1"},
        // Neighbours of the refused characters: a hair space, a hyphen, a
        // narrow no-break space, a superscript zero.
        {"characters beside the invisible ones",
         "name=a%E2%80%8Ab%E2%80%90c%E2%80%AFd%E2%81%B0&score=3"
         "&playground=1&usersnr=1"},
        {"three marks on a letter, three on the next", "name=a" + Repeat("%CC%81", 3) + "e" +
                                                           Repeat("%CC%A7", 3) +
                                                           "&score=3&playground=1&usersnr=1"},
        {"decomposed Czech letters", "name=r%CC%8Ce%CC%8Cs%CC%8C&score=3&playground=1&usersnr=1"},
        {"emoji with a variation selector",
         "name=%E2%9D%A4%EF%B8%8F&score=3&playground=1&usersnr=1"},
        {"right-to-left letters", "name=%D7%A9%D7%9C%D7%95%D7%9D&score=3&playground=1&usersnr=1"},
    };
    for (const SubmissionCase& c : cases) {
        const CHttpResult reply = Submit(c.query);
        EXPECT_EQ(reply.nStatus, 200) << c.what;
        EXPECT_NE(reply.strBody.find(kMarker), std::string::npos) << c.what;
    }
    EXPECT_EQ(CountEntries(), static_cast<long long>(cases.size()));
    EXPECT_NE(Table(1, false).find("<td>(bez přezdívky)</td><td class=\"n\">3</td>"),
              std::string::npos);
    EXPECT_NE(Table(2, false).find("<td class=\"n\">2147483647</td><td class=\"n\">4</td>"),
              std::string::npos);
}

TEST_P(CServerTest, StoredTextsAreShownAsTextNeverAsMarkup)
{
    ASSERT_EQ(SubmitScore("%3Cscript%3Ealert(1)%3C%2Fscript%3E", 30, "e", 1, "A%26B%22C").nStatus,
              200);
    ASSERT_EQ(SubmitScore("x')%3B%20DROP%20TABLE%20scores%3B--", 20).nStatus, 200);
    ASSERT_EQ(SubmitScore("after", 10).nStatus, 200);

    const std::string page = Table(1, false);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>A&amp;B&quot;C</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>x&#39;); DROP TABLE scores;--</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>after</td>"), std::string::npos);
    EXPECT_EQ(CountEntries(), 3);
}

TEST_P(CServerTest, PlusAndLonePercentStayAsSent)
{
    // The game writes spaces as %20 and sends "+" and "%" unchanged.
    ASSERT_EQ(SubmitScore("a+b", 2, "e", 1, "100%25%20%").nStatus, 200);
    const std::string page = Table(1, false);
    EXPECT_NE(page.find("<td>a+b</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>100% %</td>"), std::string::npos);
}

TEST_P(CServerTest, Windows1250TextsFromOlderClientsAreDecoded)
{
    // Percent-encoded and raw Windows-1250 bytes: 0xF2 ň, 0xC8 Č, 0x8A Š.
    ASSERT_EQ(Submit("name=\x8A"
                     "koda&score=9&country=%C8esko&city=Plze%F2&playground=1&usersnr=1")
                  .nStatus,
              200);
    ASSERT_EQ(Submit("name=Mirek&score=8&city=Plze\xF2&playground=1&usersnr=1").nStatus, 200);
    const std::string page = Table(1, false);
    EXPECT_NE(page.find("<td>Škoda</td><td class=\"n\">9</td><td "
                        "class=\"n\">1</td><td>Plzeň</td><td>Česko</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>Mirek</td><td class=\"n\">8</td><td class=\"n\">1</td><td>Plzeň</td>"),
              std::string::npos);
}

TEST_P(CServerTest, PrivateFieldsAppearOnNoPageAndNotInTheLog)
{
    const std::string query =
        "name=Verejny&score=77&realname=Tajne%20Jmeno&email=secret.mail%40example.cz"
        "&date=31.12.1999&country=CZ&city=Brno&playground=1&usersnr=1";
    const std::vector<CHttpResult> pages = {
        Submit(query),
        Submit(query + "&score=bad"),
        Get("/"),
        Get("/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0"),
        Get("/glidex/cz/topscore_cz.asp?section=1&playground=1&today=1&name=Verejny&score=77"
            "&email=secret.mail%40example.cz"),
        Get("/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0&name=Verejny&score=78"
            "&email=secret.mail%40example.cz"),
        Get("/glidex/cz/topscore_cz.asp?section=1&playground=9&email=secret.mail%40example.cz"),
        Get("/nothing?email=secret.mail%40example.cz"),
    };
    ASSERT_NE(pages[3].strBody.find("Verejny"), std::string::npos);
    for (const CHttpResult& page : pages) {
        for (const char* secret : {"secret", "Tajne", "Jmeno", "31.12.1999"}) {
            EXPECT_EQ(page.strBody.find(secret), std::string::npos) << secret;
            EXPECT_EQ(page.strHeaders.find(secret), std::string::npos) << secret;
        }
    }
    const std::string log = m_server.Log();
    for (const char* secret : {"secret", "Tajne", "31.12.1999", "Verejny", "name="})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
}
