// A real game recorded in the window (its timer ticking, the person steered
// by key events, a computer beside), then its replay: checked by the program
// without a display, and played back in the window to the same end and to
// the same sound.
#include "GameWnd.h"
#include "GameWndFixture.h"
#include "GameWndSeams.h"
#include "RenderCanvas.h"
#include "StatusStrip.h"
#include "StringTable.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps every MIDI word played.
class CRecordingDriver : public IMidiDriver {
public:
    std::unique_ptr<IMidiOutput> Open(int) override { return std::make_unique<COutput>(words); }

    std::vector<std::uint32_t> words;

private:
    class COutput : public IMidiOutput {
    public:
        explicit COutput(std::vector<std::uint32_t>& words) : m_words(words) {}
        void Reset() override {}
        void ShortMsg(std::uint32_t message) override { m_words.push_back(message); }

    private:
        std::vector<std::uint32_t>& m_words;
    };
};

class ReplayWindowTest : public CGameWndFixture {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("glidex-replay-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        GameServices services;
        services.pCueOutput = &m_cues;
        services.keepReplay = [this](const Replay& replay, const std::vector<std::string>& names) {
            m_kept.push_back(replay);
            m_names = names;
        };
        ASSERT_NO_FATAL_FAILURE(OpenWindow(services));
        PumpUntil([] { return false; }, 100);
    }

    void TearDown() override
    {
        CGameWndFixture::TearDown();
        fs::remove_all(m_dir);
    }

    // Waits for `ticks` more ticks of the running game.
    void WaitTicks(unsigned ticks)
    {
        CGameSession& session = OwnSession(*m_wnd);
        const unsigned until = session.TickCount() + ticks;
        PumpUntil([&] { return session.TickCount() >= until || !m_wnd->IsRunning(); }, 5000);
    }

    // The picture as the screen has it, every change painted.
    wxImage Picture()
    {
        m_wnd->Refresh();
        m_wnd->Update();
        PumpUntil([] { return false; }, 50);
        return m_wnd->BackBuffer().ConvertToImage();
    }

    // What `glidex --check-replay` prints for the replay in `file`.
    static std::string CheckReplay(const fs::path& file)
    {
        const std::string command =
            std::string(GLIDEX_BINARY) + " --check-replay '" + file.string() + "' 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            pclose(pipe);
        }
        return out;
    }

    fs::path m_dir;
    CRecordingDriver m_midi;
    CCueOutput m_cues{&m_midi};
    std::vector<Replay> m_kept;
    std::vector<std::string> m_names;
};

TEST_F(ReplayWindowTest, ARecordedGameChecksToItsScoresAndPlaysBackToTheSamePicture)
{
    GameSettings& settings = m_wnd->Settings();
    settings.nNumberOfUsers = 2;
    settings.nSnakeSpeed = 60;
    settings.nPlaygroundSize = 1;
    settings.nSnakeSound = 1;
    m_wnd->PlayerInfo(1).name = "Eva";
    m_wnd->PlayerInfo(2).playerType = ComputerPlayer;

    // The person goes round twice (once with two turns within one tick),
    // then straight on until the snake hits something.
    KeyDown(WXK_F2);
    ASSERT_TRUE(m_wnd->IsRunning());
    // (Player 1 starts four cells from the right wall, heading for it.)
    const int laps[] = {WXK_DOWN, WXK_LEFT, WXK_UP, WXK_RIGHT};
    for (int round = 0; round < 2; ++round)
        for (int key : laps) {
            if (m_wnd->IsPaused())
                KeyDown(WXK_F5);  // the virtual display took the focus away
            WaitTicks(round == 0 && key == WXK_DOWN ? 1 : 6);
            if (round == 1 && key == WXK_UP)
                KeyDown(WXK_DOWN);  // replaced within the tick by the next
            KeyDown(key);
        }
    for (int i = 0; m_wnd->IsRunning() && i < 100; ++i) {
        if (m_wnd->IsPaused())
            KeyDown(WXK_F5);
        WaitTicks(10);
    }
    ASSERT_FALSE(m_wnd->IsRunning()) << "the person's snake never crashed";
    ASSERT_EQ(m_kept.size(), 1u) << "the finished game was handed over once";
    EXPECT_EQ(m_names, (std::vector<std::string>{"Eva", res::LoadString(res::IDS_COMPUTER)}));
    const std::string scores = "\"scores\":[" +
                               std::to_string(m_wnd->Game().Snake(1).playerInfo.score) + "," +
                               std::to_string(m_wnd->Game().Snake(2).playerInfo.score) + "]";
    const wxImage played = Picture();
    const std::vector<std::uint32_t> heard = std::exchange(m_midi.words, {});
    ASSERT_FALSE(heard.empty()) << "the game over at least is heard";

    // Checked without a display, the replay gives the scores the strip showed.
    const fs::path file = m_dir / "game.glxr";
    std::ofstream(file, std::ios::binary) << WriteReplay(m_kept.front());
    const std::string check = CheckReplay(file);
    std::printf("[ figure   ] %zu inputs, %s", m_kept.front().inputs.size(), check.c_str());
    EXPECT_NE(
        check.find("\"players\":2,\"ticks\":" + std::to_string(OwnSession(*m_wnd).TickCount())),
        std::string::npos)
        << check;
    EXPECT_NE(check.find(scores), std::string::npos) << check << " against " << scores;

    // Played back in the window, four times as fast, it ends as the game did.
    ASSERT_TRUE(m_wnd->PlayReplay(file.string()));
    Char('4');
    EXPECT_TRUE(PumpUntil(
        [this] { return ShownReplay(*m_wnd) != nullptr && ShownReplay(*m_wnd)->IsDone(); }, 20000));
    const wxImage replayed = Picture();
    ASSERT_EQ(replayed.GetSize(), played.GetSize());

    // The same pixels everywhere but the names (a replay holds none) and the
    // link field (a replay offers no link, it says that it plays).
    const wxSize a = m_wnd->MeasureCharA();
    const int stateX = kStateColumn * a.x;
    int differing = 0;
    for (int y = 0; y < played.GetHeight(); ++y)
        for (int x = 0; x < played.GetWidth(); ++x) {
            const bool names = y < a.y && x < stateX;
            const bool link = y >= a.y && y < 2 * a.y && x >= stateX;
            if (names || link)
                continue;
            differing += played.GetRed(x, y) != replayed.GetRed(x, y) ||
                         played.GetGreen(x, y) != replayed.GetGreen(x, y) ||
                         played.GetBlue(x, y) != replayed.GetBlue(x, y);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(m_midi.words, heard) << "the replay sounds as the game did";
    EXPECT_EQ(m_kept.size(), 1u) << "a replay is no game of its own";

    // F2 goes back to the window's own game, which offers its link again.
    KeyDown(WXK_F2);
    EXPECT_EQ(ShownReplay(*m_wnd), nullptr);
    EXPECT_EQ(m_wnd->LinkText(), res::LoadString(res::IDS_TOPSCORE_LINK));
}

// A file that is no replay gets one message box, and the window's own game
// stays as it was.
TEST_F(ReplayWindowTest, AFileThatIsNoReplayIsRefusedWithAMessage)
{
    std::ofstream(m_dir / "cut.glxr", std::ios::binary) << "GLXR\x01\x02";
    std::ofstream(m_dir / "text.glxr", std::ios::binary) << "hello";
    const char* const files[] = {"cut.glxr", "text.glxr", "missing.glxr"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        bool played = true;
        wxTEST_DIALOG(played = m_wnd->PlayReplay((m_dir / name).string()),
                      wxExpectModal<wxMessageDialog>(wxID_OK));
        EXPECT_FALSE(played);
        EXPECT_EQ(ShownReplay(*m_wnd), nullptr);
        EXPECT_EQ(m_wnd->StatusText(), "Start ( F2 )");
    }
}

// A replay at a web address (a table's verified one) is fetched, and plays;
// an address that answers no replay is refused like a bad file.
TEST_F(ReplayWindowTest, AReplayAtAWebAddressIsFetchedAndPlays)
{
    class CReplayServer : public IHttpClient {
    public:
        HttpReply Get(const std::string&) override { return {}; }
        HttpReply GetUpTo(const std::string& url, std::size_t limit) override
        {
            asked.push_back(url);
            limits.push_back(limit);
            HttpReply reply;
            reply.bOpened = reply.bReadOk = true;
            reply.nStatus = status;
            reply.body = body;
            return reply;
        }
        std::vector<std::string> asked;
        std::vector<std::size_t> limits;
        long status = 200;
        std::string body;
    } server;
    m_wnd->Services().pHttp = &server;

    KeyDown(WXK_F2);
    WaitTicks(3);
    KeyDown(WXK_F2);
    ASSERT_EQ(m_kept.size(), 1u);
    server.body = WriteReplay(m_kept.front());
    const std::string address = "http://127.0.0.1:8735/glidex/replay?id=7";
    EXPECT_TRUE(m_wnd->PlayReplay(address));
    EXPECT_NE(ShownReplay(*m_wnd), nullptr);
    EXPECT_EQ(server.asked, std::vector<std::string>{address});
    EXPECT_EQ(server.limits, std::vector<std::size_t>{kMaxReplayBytes});
    KeyDown(WXK_F2);  // ends the replay
    EXPECT_EQ(ShownReplay(*m_wnd), nullptr);

    server.status = 404;
    bool played = true;
    wxTEST_DIALOG(played = m_wnd->PlayReplay(address), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_FALSE(played);
    EXPECT_EQ(ShownReplay(*m_wnd), nullptr);
}

// Each new label of a playing replay (speed, pause, resume) takes
// the link field as that label alone on the strip's grey: the old one is gone.
TEST_F(ReplayWindowTest, EachReplayLabelReplacesTheLastOne)
{
    m_wnd->Settings().nSnakeSpeed = 400;  // slow: no tick comes between a step and its check
    KeyDown(WXK_F2);
    WaitTicks(3);
    KeyDown(WXK_F2);
    ASSERT_EQ(m_kept.size(), 1u);
    const fs::path file = m_dir / "short.glxr";
    std::ofstream(file, std::ios::binary) << WriteReplay(m_kept.front());
    ASSERT_TRUE(m_wnd->PlayReplay(file.string()));
    KeyDown(WXK_F5);  // held still while the labels change

    const wxSize a = m_wnd->MeasureCharA();
    const wxRect link(kStateColumn * a.x, a.y, kStateWidth * a.x, a.y);
    const auto same = [](const wxImage& one, const wxImage& other) {
        return one.GetSize() == other.GetSize() &&
               std::equal(one.GetData(), one.GetData() + one.GetWidth() * one.GetHeight() * 3,
                          other.GetData());
    };
    const struct {
        const char* what;
        int key;
        bool isChar;
        std::string label;
    } steps[] = {
        {"speed 2", '2', true, res::LoadString(res::IDS_REPLAY_PAUSED)},
        {"resumed", WXK_F5, false, res::FormatString(res::IDS_REPLAY_RUNNING, 2)},
        {"speed 1", '1', true, res::FormatString(res::IDS_REPLAY_RUNNING, 1)},
        {"paused", WXK_F5, false, res::LoadString(res::IDS_REPLAY_PAUSED)},
        {"resumed", WXK_F5, false, res::FormatString(res::IDS_REPLAY_RUNNING, 1)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Picture();
        if (step.isChar)
            Char(step.key);
        else
            KeyDown(step.key);
        // The window's drawing and the reference both on a new drawing context.
        const wxImage drawn = m_wnd->BackBuffer().ConvertToImage().GetSubImage(link);
        CRenderCanvas alone(link.GetRight() + 1, link.GetBottom() + 1, kStripGrey);
        alone.Draw(
            [&](wxDC& dc) { return CStatusStrip(dc, m_wnd->Font()).ShowLink(step.label, false); });
        EXPECT_TRUE(same(drawn, alone.Image().GetSubImage(link)));
    }
}

}  // namespace
