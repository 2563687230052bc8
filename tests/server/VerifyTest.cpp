// Entries proven by the game's replay: the submission hands out an id and a
// token, an upload of the replay marks the entry verified when the replay's
// game is the entry's and refuses everything else without a change, the
// tables show the tick and the replay is served back as it came.
#include "CheckQueue.h"
#include "RecordedGame.h"
#include "Replay.h"
#include "ServerFixture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr const char* kVerifyPath = "/glidex/verify";
constexpr std::size_t kUploadLimit = 256 * 1024;

std::string UploadRequest(const std::string& query, const std::string& body)
{
    return std::string("POST ") + kVerifyPath + "?" + query +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct CStoredSubmission {
    std::string strId;
    std::string strToken;
};

// The replay's bytes changed as `change` says.
template <typename Change>
std::string Changed(const std::string& bytes, Change change)
{
    Replay replay;
    std::string error;
    EXPECT_TRUE(ReadReplay(bytes, replay, error)) << error;
    change(replay);
    return WriteReplay(replay);
}

// Every clock reading of the replay moved by `seconds`.
std::string Moved(const std::string& bytes, std::int64_t seconds)
{
    return Changed(bytes, [seconds](Replay& replay) {
        replay.nStartTime += seconds;
        for (ClockChange& change : replay.clockChanges)
            change.nTime += seconds;
    });
}

// The replay as the game wrote it before names were kept (version 1): the
// same bytes without the names.
std::string AsVersion1(const std::string& bytes)
{
    Replay replay;
    std::string error;
    EXPECT_TRUE(ReadReplay(bytes, replay, error)) << error;
    std::size_t namesLength = 0;
    for (int player = 0; player < replay.settings.nNumberOfUsers; ++player)
        namesLength += 1 + replay.names[static_cast<std::size_t>(player)].size();
    // Magic, version, players, speed (two bytes), size, sound, types, schemes.
    constexpr std::size_t kNamesAt = 4 + 1 + 1 + 2 + 1 + 1 + 4 + 4;
    std::string old = bytes.substr(0, kNamesAt) + bytes.substr(kNamesAt + namesLength);
    old[4] = '\x01';
    return old;
}

// Inputs that change nothing, as padding: `pairs` pauses, each resumed at
// once, before the first tick, and a pause while paused.
std::string Padded(const std::string& bytes, int pairs)
{
    return Changed(bytes, [pairs](Replay& replay) {
        std::vector<GameInput> padding(replay.inputs.begin(), replay.inputs.begin() + 1);
        for (int i = 0; i < pairs; ++i) {
            padding.push_back({GameInput::Kind::Pause});
            if (i == 0)
                padding.push_back({GameInput::Kind::Pause});
            padding.push_back({GameInput::Kind::Resume});
        }
        padding.insert(padding.end(), replay.inputs.begin() + 1, replay.inputs.end());
        replay.inputs = padding;
    });
}

}  // namespace

class CVerifyTest : public CServerTest {
protected:
    // Submits a score of the standard playground for this many players and
    // returns the entry's id and token from the reply's headers.
    CStoredSubmission SubmitGame(const std::string& name, int score, int players)
    {
        const CHttpResult reply =
            Submit("name=" + name + "&score=" + std::to_string(score) +
                   "&email=e%40x.cz&playground=1&usersnr=" + std::to_string(players));
        EXPECT_EQ(reply.nStatus, 200);
        return {reply.Header("X-Glidex-Entry-Id"), reply.Header("X-Glidex-Entry-Token")};
    }
    CHttpResult Upload(const std::string& query, const std::string& body)
    {
        return SendRaw(Port(), UploadRequest(query, body));
    }
    long long Verified()
    {
        return m_db.Value("SELECT COUNT(*) FROM scores WHERE CAST(verified AS integer) <> 0");
    }
    long long KeptReplays() { return m_db.Value("SELECT COUNT(*) FROM replays"); }
};
INSTANTIATE_TEST_SUITE_P(Backends, CVerifyTest,
                         ::testing::Values(EBackend::SQLite, EBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<EBackend>& test) {
                             return BackendName(test.param);
                         });

TEST_P(CVerifyTest, ReplayOfTheEntrysGameVerifiesItAndEveryOtherUploadIsRefusedUnchanged)
{
    const CRecordedGame game = PlayRecordedGame(1, 3);
    ASSERT_GT(game.nPersonScore, 0) << "a game that scored";
    const std::string& replay = game.strReplay;
    const CRecordedGame otherSize = PlayRecordedGame(2, 3);

    const CStoredSubmission entry = SubmitGame("Eva", game.nPersonScore, 3);
    const CStoredSubmission oneMore = SubmitGame("Petr", game.nPersonScore + 1, 3);
    const CStoredSubmission twoPlayers = SubmitGame("Jana", game.nPersonScore, 2);
    // A game cut after five ticks, and an entry of its score.
    const CRecordedGame cut = PlayRecordedGame(1, 3, 5, "Cut");
    const CStoredSubmission cutEntry = SubmitGame("Cut", cut.nPersonScore, 3);
    const std::string cutQuery = "id=" + cutEntry.strId + "&token=" + cutEntry.strToken;
    ASSERT_EQ(entry.strToken.size(), 32u);
    EXPECT_EQ(entry.strToken.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(entry.strToken, oneMore.strToken);
    EXPECT_EQ(std::to_string(m_db.Value("SELECT max(id) FROM scores WHERE name = 'Eva'")),
              entry.strId);
    const std::string mine = "id=" + entry.strId + "&token=" + entry.strToken;
    std::string wrongToken = entry.strToken;
    wrongToken[0] = wrongToken[0] == '0' ? '1' : '0';

    struct Refused {
        const char* what;
        std::string query;
        std::string body;
        int nStatus;
    };
    const std::vector<Refused> cases = {
        {"the score differs by one", "id=" + oneMore.strId + "&token=" + oneMore.strToken, replay,
         422},
        {"another number of players", "id=" + twoPlayers.strId + "&token=" + twoPlayers.strToken,
         replay, 422},
        {"a replay of another playground", mine, otherSize.strReplay, 422},
        {"a truncated replay", mine, replay.substr(0, replay.size() - 3), 400},
        {"a garbage body", mine, "GLXR this is no replay at all", 400},
        {"an empty body", mine, "", 400},
        {"a wrong token", "id=" + entry.strId + "&token=" + wrongToken, replay, 403},
        {"another entry's token", "id=" + entry.strId + "&token=" + oneMore.strToken, replay, 403},
        {"a missing entry", "id=987654&token=" + entry.strToken, replay, 404},
        {"an id that is no number", "id=x" + entry.strId + "&token=" + entry.strToken, replay, 400},
        {"a token of 31 digits", "id=" + entry.strId + "&token=" + entry.strToken.substr(1), replay,
         400},
        {"an upper-case token", "id=" + entry.strId + "&token=" + std::string(32, 'A'), replay,
         400},
        {"no query", "", replay, 400},
        {"a body over the limit", mine, std::string(kUploadLimit + 1, 'x'), 413},
        {"a replay of another player's name", mine,
         Changed(replay, [](Replay& r) { r.names[0] = "Petr"; }), 422},
        {"a replay whose name differs in case", mine,
         Changed(replay, [](Replay& r) { r.names[0] = "eva"; }), 422},
        {"a replay clocked in 1970", mine, Moved(replay, -(std::time(nullptr) - 1000)), 422},
        {"a replay of yesterday", mine, Moved(replay, -24 * 3600), 422},
        {"a replay that starts tomorrow", mine, Moved(replay, 24 * 3600), 422},
        {"a replay cut before the person's crash", cutQuery, cut.strReplay, 422},
        {"a replay of version 1 (no names)", mine, AsVersion1(replay), 422},
        {"a replay padded with pauses", mine, Padded(replay, 1000), 422},
        {"a replay with a number written long", mine,
         replay.substr(0, 5) + std::string("\x83\x00", 2) + replay.substr(6), 422},
    };
    for (const Refused& c : cases) {
        const CHttpResult reply = Upload(c.query, c.body);
        EXPECT_EQ(reply.nStatus, c.nStatus) << c.what << ": " << reply.strBody;
        EXPECT_TRUE(reply.HasHeader("Content-Type: text/plain; charset=utf-8")) << c.what;
        EXPECT_EQ(Verified(), 0) << c.what;
        EXPECT_EQ(KeptReplays(), 0) << c.what;
    }
    EXPECT_EQ(Get(std::string(kVerifyPath) + "?" + mine).nStatus, 405);
    EXPECT_EQ(Get("/glidex/replay?id=" + entry.strId).nStatus, 404) << "not verified yet";

    const std::string before = Table(1, false);
    const CHttpResult proven = Upload(mine, replay);
    EXPECT_EQ(proven.nStatus, 200) << proven.strBody;
    EXPECT_EQ(proven.strBody, "verified\n");
    EXPECT_EQ(Upload(mine, replay).nStatus, 409) << "a second upload";
    EXPECT_EQ(Verified(), 1);
    EXPECT_EQ(KeptReplays(), 1);

    // The cached page is replaced at once, the other rows stay as they were.
    const std::string after = Table(1, false);
    EXPECT_NE(after.find("<tr class=\"verified\"><td class=\"n\">2.</td><td>Eva <span "
                         "title=\"ověřeno záznamem hry\">✓</span></td>"),
              std::string::npos)
        << after;
    EXPECT_NE(before.find("<tr><td class=\"n\">2.</td><td>Eva</td>"), std::string::npos);
    for (const char* other :
         {"<tr><td class=\"n\">1.</td><td>Petr</td>", "<tr><td class=\"n\">3.</td><td>Jana</td>"}) {
        EXPECT_NE(before.find(other), std::string::npos) << other;
        EXPECT_NE(after.find(other), std::string::npos) << other;
    }
    EXPECT_NE(EnglishTable(1, false).find("<span title=\"verified by a game replay\">✓</span>"),
              std::string::npos);
    EXPECT_NE(
        Table(1, false, "&name=Eva&score=" + std::to_string(game.nPersonScore) + "&email=e%40x.cz")
            .find("<tr class=\"me verified\">"),
        std::string::npos);

    const CHttpResult served = Get("/glidex/replay?id=" + entry.strId);
    EXPECT_EQ(served.nStatus, 200);
    EXPECT_EQ(served.strBody, replay) << "byte for byte";
    EXPECT_TRUE(served.HasHeader("Content-Type: application/octet-stream"));
    EXPECT_TRUE(served.HasHeader("Content-Disposition: attachment; filename=\"glidex-" +
                                 entry.strId + ".glxr\""));
    EXPECT_EQ(Get("/glidex/replay?id=" + oneMore.strId).nStatus, 404);
    EXPECT_EQ(Get("/glidex/replay?id=987654").nStatus, 404);
    EXPECT_EQ(Get("/glidex/replay?id=-1").nStatus, 400);
    EXPECT_EQ(Get("/glidex/replay").nStatus, 400);
}

// One game proves one entry: a game with pauses and keys pressed twice, as
// the game uploads it, proves its entry; the same game, renamed, moved in
// time by a second or as it is, proves no other entry of its name and score.
TEST_P(CVerifyTest, AGameProvesOneEntryOnly)
{
    const CRecordedGame game = PlayRecordedGame(1, 3, 3000, "Eva", true);
    const CStoredSubmission first = SubmitGame("Eva", game.nPersonScore, 3);
    const CHttpResult proven =
        Upload("id=" + first.strId + "&token=" + first.strToken, game.strReplay);
    ASSERT_EQ(proven.nStatus, 200) << proven.strBody;

    struct Reuse {
        const char* what;
        std::string name;
        std::string body;
    };
    const std::vector<Reuse> cases = {
        {"the same replay", "Eva", game.strReplay},
        {"the replay a second later", "Eva", Moved(game.strReplay, 1)},
        {"the replay renamed", "Olga",
         Changed(game.strReplay, [](Replay& r) { r.names[0] = "Olga"; })},
    };
    for (const Reuse& c : cases) {
        const CStoredSubmission other = SubmitGame(c.name, game.nPersonScore, 3);
        const CHttpResult reply = Upload("id=" + other.strId + "&token=" + other.strToken, c.body);
        EXPECT_EQ(reply.nStatus, 409) << c.what << ": " << reply.strBody;
        EXPECT_NE(reply.strBody.find("proved another entry"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Verified(), 1);
    EXPECT_EQ(KeptReplays(), 1);
    EXPECT_EQ(m_db.Value("SELECT speed FROM scores WHERE id = " + first.strId), 400);
}

// Only the replays of a playground's best verified entries are kept: the
// others stay verified, and their replays' address says they are gone.
TEST_P(CVerifyTest, OnlyTheBestEntriesKeepTheirReplays)
{
    ASSERT_EQ(m_server.Stop(), 0) << m_server.Log();
    ASSERT_TRUE(m_server.Start({"--kept-replays", "2"})) << m_server.Log();
    struct Proven {
        int nScore;
        std::string strId;
    };
    std::vector<Proven> entries;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const CRecordedGame game = PlayRecordedGame(1, 2, 3000, "Eva", false, 0, seed * 1000);
        const CStoredSubmission entry = SubmitGame("Eva", game.nPersonScore, 2);
        const CHttpResult reply =
            Upload("id=" + entry.strId + "&token=" + entry.strToken, game.strReplay);
        ASSERT_EQ(reply.nStatus, 200) << reply.strBody;
        entries.push_back({game.nPersonScore, entry.strId});
    }
    EXPECT_EQ(Verified(), 4);
    EXPECT_EQ(KeptReplays(), 2);
    // Best first, ties by age, as the table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Proven& a, const Proven& b) { return a.nScore > b.nScore; });
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(Get("/glidex/replay?id=" + entries[i].strId).nStatus, i < 2 ? 200 : 410)
            << "score " << entries[i].nScore;
}

// Checks that take a while, all from one address at the same moment: two
// are taken, the rest refused at once, while another address is served.
TEST(VerifyQueueTest, OneAddressCannotQueueUnboundedChecks)
{
    CTempDir dir;
    CServerProcess server(dir.Path() + "/t.db", dir.Path() + "/log");
    ASSERT_TRUE(server.Start()) << server.Log();
    constexpr int kUploads = 6;
    std::vector<std::string> requests;
    std::uint32_t nTicks = 0;
    for (int i = 0; i < kUploads + 1; ++i) {
        // Each upload its own game: a game proves one entry.
        const CRecordedGame game = PlayRecordedGame(2, 4, 20000, "p", false, 0, 7 + i);
        nTicks = game.nTicks;
        const CHttpResult reply =
            Request(server.Port(), std::string(kSubmitPath) +
                                       "?name=p&score=" + std::to_string(game.nPersonScore) +
                                       "&playground=2&usersnr=4");
        ASSERT_EQ(reply.nStatus, 200);
        requests.push_back(UploadRequest("id=" + reply.Header("X-Glidex-Entry-Id") +
                                             "&token=" + reply.Header("X-Glidex-Entry-Token"),
                                         game.strReplay));
    }
    // Every upload but its last byte, then the last bytes together.
    std::vector<int> sockets;
    for (int i = 0; i < kUploads; ++i) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, requests[i].data(), requests[i].size() - 1, MSG_NOSIGNAL),
                  static_cast<ssize_t>(requests[i].size() - 1));
        sockets.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < kUploads; ++i)
        send(sockets[i], &requests[i].back(), 1, MSG_NOSIGNAL);
    const CHttpResult beside = SendRaw(server.Port(), requests[kUploads], "127.0.0.2");

    int nRefused = 0;
    int nVerified = 0;
    for (int fd : sockets) {
        std::string reply;
        char buf[4096];
        ssize_t n = 0;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0)
            reply.append(buf, static_cast<std::size_t>(n));
        close(fd);
        // Refused while checks wait, or before the body is read.
        nRefused += reply.rfind("HTTP/1.1 429", 0) == 0 || reply.rfind("HTTP/1.1 503", 0) == 0;
        nVerified += reply.rfind("HTTP/1.1 200", 0) == 0 ? 1 : 0;
    }
    // How many of the six reach a worker depends on how fast the first checks
    // end; the queue's own test below counts them exactly.
    EXPECT_EQ(nRefused + nVerified, kUploads) << nTicks << " ticks a check";
    EXPECT_GE(nVerified, 2);
    EXPECT_EQ(beside.nStatus, 200) << beside.strBody;
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}

namespace {

// The queue itself, with checks that wait until the test lets them end:
// two pending checks an address, four in all, refusals at once, a slot
// free again once its check ended, and the queued checks told at a stop.
TEST(CheckQueueTest, AdmitsByAddressAndInAllAndTellsTheQueuedAtAStop)
{
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int entered = 0;
        int run = 0;
        int dropped = 0;
    } gate;
    auto job = [&gate](bool bRun) {
        std::unique_lock<std::mutex> lock(gate.mutex);
        if (!bRun) {
            ++gate.dropped;
            gate.changed.notify_all();
            return;
        }
        ++gate.entered;
        gate.changed.notify_all();
        gate.changed.wait(lock, [&gate] { return gate.open; });
        ++gate.run;
        gate.changed.notify_all();
    };
    using Admission = CCheckQueue::EAdmission;
    CCheckQueue queue;
    queue.Start({1, 4, 2});
    EXPECT_EQ(queue.Add("a", job), Admission::Queued);
    EXPECT_EQ(queue.Add("a", job), Admission::Queued);
    EXPECT_EQ(queue.Add("a", job), Admission::AddressBusy);
    EXPECT_EQ(queue.Add("b", job), Admission::Queued);
    EXPECT_EQ(queue.Add("c", job), Admission::Queued);
    EXPECT_EQ(queue.Add("d", job), Admission::Full);
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
        gate.changed.wait(lock, [&gate] { return gate.run == 4; });
        gate.open = false;
    }
    // The worker frees a slot just after its job returns.
    Admission again = Admission::AddressBusy;
    for (int wait = 0; wait < 400 && again != Admission::Queued; ++wait) {
        again = queue.Add("a", job);
        if (again != Admission::Queued)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(again, Admission::Queued) << "a's slots are free again";
    EXPECT_EQ(queue.Add("a", job), Admission::Queued);
    EXPECT_EQ(queue.Add("e", job), Admission::Queued);
    // The worker waits in the first of these three; the stop lets it
    // finish and tells the other two that they will not run.
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.changed.wait(lock, [&gate] { return gate.entered == 5; });
    }
    std::thread stopper([&queue] { queue.Stop(); });
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.changed.wait(lock, [&gate] { return gate.dropped == 2; });
        gate.open = true;
        gate.changed.notify_all();
    }
    stopper.join();
    EXPECT_EQ(gate.run, 5);
    EXPECT_EQ(gate.dropped, 2);
    EXPECT_EQ(queue.Add("a", job), Admission::Stopped);
}

}  // namespace
