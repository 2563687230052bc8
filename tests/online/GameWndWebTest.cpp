// The game window's web commands under Xvfb: a finished game's score sent to
// the real glidex-topscore and today's table handed to a recording xdg-open;
// the same command against a scripted hostile server (the window keeps
// painting, takes no input, and nothing is left running); the page commands;
// the cursor modes of a submission.
#include "CurlHttpClient.h"
#include "GameWndSeams.h"
#include "GameStore.h"
#include "GameWnd.h"
#include "OnlineFakes.h"
#include "ScriptedServer.h"
#include "ServerProcess.h"
#include "WxTestSupport.h"
#include "XdgUrlOpener.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Mode = CScriptedServer::Mode;

namespace {

const std::string kHome = "http://home.example/";
const std::string kMail = "hraci@glidex.example";
// Small limits keep the cases that get no answer quick. The hostile-reply test builds its time
// bound from totalMs.
const HttpTimeouts kShort{500, 1500};

const std::string& Text(int id) { return res::LoadString(id); }

// Linux keeps one entry per live thread in /proc/self/task, the calling thread included, so the
// number only has meaning against a count taken earlier in the same process.
int ThreadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Answers every message box with OK and remembers its text and the cursor
// mode the window showed meanwhile.
class CMessageRecorder : public wxModalDialogHook {
public:
    // The hook acts from here until the destructor, so the window must outlive the recorder. The
    // hostile-reply loop makes a new one for each case and so starts with empty lists.
    explicit CMessageRecorder(const CGameWnd* wnd) : m_wnd(wnd) { Register(); }
    ~CMessageRecorder() override { Unregister(); }

    std::vector<std::string> messages;
    std::vector<int> cursorModes;
    std::vector<long> styles;

protected:
    // Any value but wxID_NONE makes wxWidgets skip the dialog and hand that value to the caller,
    // so no message box waits for a user. Dialogs of other kinds get wxID_NONE and open as usual.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr)
            return wxID_NONE;
        messages.push_back(box->GetMessage().utf8_string());
        styles.push_back(box->GetMessageDialogStyle());
        // Sampled while the command is still running; once it has returned, the mode may have been
        // set back already.
        cursorModes.push_back(m_wnd->CursorMode());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    const CGameWnd* m_wnd;
};

// Player 1's profile and the online addresses, as the settings file gives them.
class CProfileStore : public IGameStore {
public:
    void LoadSettings(GameSettings& settings) override { settings.nNumberOfUsers = 1; }
    void SaveSettings(const GameSettings&) override {}
    // Other players' profiles stay as the caller passed them in.
    void LoadProfile(int player, CPlayerProfile& info) override
    {
        if (player == 1)
            info = profile;
    }
    void SaveProfile(int, const CPlayerProfile&) override {}
    // Hands over the addresses as they are at the time of the call, which is why the tests fill
    // online and profile before MakeWindow.
    void LoadOnlineSettings(OnlineSettings& settings) override { settings = online; }

    CPlayerInfo profile;
    OnlineSettings online;
};

// Making the window is a step of its own and not part of SetUp, so that a test can first put its
// profile and addresses into m_store. The helpers deliver events straight to the window's
// handlers, with no real pointer or menu.
class GameWndWebTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_store.online.strHomePageAddress = kHome;
        m_store.online.strContactEMail = kMail;
    }

    // Builds the window; the store gives it the profile and addresses.
    void MakeWindow()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "game", wxDefaultPosition, wxSize(800, 600));
        m_wnd = new CGameWnd(WithStore(m_store));
        ASSERT_TRUE(m_wnd->Create(m_frame));
        m_wnd->NewGame();
        m_frame->Show();
        m_wnd->SetSize(m_frame->GetClientSize());
        m_wnd->UpdateLayout();
        // The condition is never true, so this just runs the event loop for 50 ms and lets the
        // show, size and first paint events pass before the test begins.
        PumpUntil([] { return false; }, 50);
    }

    void TearDown() override
    {
        // Still null when the test ended before MakeWindow.
        if (m_frame != nullptr)
            m_frame->Destroy();
        // Destroy only queues a top-level window for deletion. The idle pass deletes what is
        // queued, so the next test doesn't start with this window still around.
        wxTheApp->ProcessIdle();
    }

    // The handlers run before this returns. No real button is pressed, so the left button's state
    // has to be filled in by hand.
    void Mouse(wxEventType type, wxPoint pt, bool left)
    {
        wxMouseEvent event(type);
        event.m_x = pt.x;
        event.m_y = pt.y;
        event.m_leftDown = left;
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
    }

    void ClickLink()
    {
        const wxSize a = m_wnd->MeasureCharA();
        // Character 50 across and one and a half character heights down: with a character of 8 by
        // 16 pixels that is the point (400, 24), the middle of the second row.
        const wxPoint link(50 * a.x, a.y + a.y / 2);
        Mouse(wxEVT_LEFT_DOWN, link, true);
        Mouse(wxEVT_LEFT_UP, link, false);
    }

    // Returns only when the handler is done, so the tests can check messages, link and cursor on
    // the next line and take the time around the call.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
    }

    // A game of one person, played tick by tick until the snake crashes.
    void PlayUntilTheCrash()
    {
        m_wnd->OnGameStart();
        // With the timer stopped only the loop below moves the game, as fast as it can run.
        m_wnd->StopTickTimer();
        // The limit of 2000 ticks ends the loop even if the snake never crashes; the assertion
        // after it then fails.
        for (int i = 0; i < 2000 && m_wnd->Game().m_bRunning; ++i)
            OwnSession(*m_wnd).Tick();
        ASSERT_FALSE(m_wnd->Game().m_bRunning);
        // The crash must have put the score on offer, or a following ClickLink would not send it.
        ASSERT_EQ(m_wnd->LinkText(), Text(res::IDS_TOPSCORE_LINK));
    }

    CProfileStore m_store;
    // Null until MakeWindow. The frame is the parent of m_wnd and takes it along when destroyed,
    // so m_wnd is never deleted by itself.
    wxFrame* m_frame = nullptr;
    CGameWnd* m_wnd = nullptr;
};

// A recording xdg-open first on PATH while the test runs.
class CRecordingXdgOpen {
public:
    // Changes PATH for the whole process, so the object has to exist before the click that opens a
    // page. The process id in the directory name keeps test programs running side by side apart.
    CRecordingXdgOpen()
    {
        m_dir = fs::temp_directory_path() / ("glidex-xdg-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_record = m_dir / "opened.txt";
        std::ofstream script(m_dir / "xdg-open");
        // The target goes in as an argument of the %s format and not as the format itself, so the
        // percent signs of an encoded address are recorded unchanged. Each call appends one line.
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_record.string() << "'\n";
        // Linux refuses to execute a file that is still open for writing, so the script must be
        // closed before anything starts it.
        script.close();
        fs::permissions(m_dir / "xdg-open", fs::perms::owner_all);
        m_oldPath = std::getenv("PATH");
        // The old directories stay behind the new one, so other programs are still found.
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
    }
    ~CRecordingXdgOpen()
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::remove_all(m_dir);
    }
    // Reads the file anew on each call. Until the script has run there is no file and the result
    // is empty, which is what the waiting loop tests for.
    std::string Recorded() const
    {
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path m_dir;
    fs::path m_record;
    std::string m_oldPath;
};

// Reads the first row of the table through a read-only connection of its own. If the file can't be
// opened or holds no row, the result is empty and the comparison with nine expected values fails.
std::vector<std::string> StoredEntry(const std::string& dbPath)
{
    std::vector<std::string> row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name, real_name, email, birth_date, country, city, score, "
                           "playground, users FROM scores",
                           -1, &st, nullptr);
        // The columns come in the order of the SELECT, and the caller's expected list must keep
        // that order. SQLite gives the numbers as text too, so all nine compare as strings.
        if (st != nullptr && sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < 9; ++i)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        // The statement must go before the connection, since sqlite3_close refuses while one is
        // open. Both calls accept null, so the failure paths need no branch.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return row;
}

// One score is followed from the crash through the click to the database row, the opened address,
// the page, the API and the stored replay. Each is compared with the state of the game itself.
TEST_F(GameWndWebTest, AFinishedGameReachesTheRealTableVerifiedAndTodaysTableOpens)
{
    CTempDir dir;
    CServerProcess server(dir.Path() + "/scores.db", dir.Path() + "/server.log");
    ASSERT_TRUE(server.Start()) << server.Log();
    const std::string table = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    m_store.online.strTopScoreAddress = table;
    // The name should lose its & and = on the way, while the real name keeps its #, ?, + and %,
    // which only arrive intact if they are encoded properly.
    m_store.profile.name = "Žíža A&B=C";
    m_store.profile.realName = "Jiří Řehoř #1 ?+%";
    m_store.profile.eMail = "zi+za@example.cz";
    m_store.profile.dateOfBirth = "1. 2. 1990";
    m_store.profile.country = "Česká republika";
    m_store.profile.city = "Ústí nad Labem";
    MakeWindow();
    CCurlHttpClient http;
    CXdgUrlOpener opener;
    m_wnd->Services().pHttp = &http;
    m_wnd->Services().pOpener = &opener;
    CRecordingXdgOpen xdg;

    PlayUntilTheCrash();
    // The score isn't known in advance, so it is taken from the game and used in each expectation
    // below.
    const int score = m_wnd->Game().Snake(1).playerInfo.score;
    const auto start = Clock::now();
    ClickLink();
    // The script runs as a process of its own, so its record can appear after the click has
    // returned; hence the wait of up to 5 seconds.
    ASSERT_TRUE(PumpUntil([&] { return !xdg.Recorded().empty(); }, 5000)) << "no page opened";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("[ figure   ] click to today's table handed to xdg-open: %lld ms\n",
                static_cast<long long>(took.count()));

    // After the six profile texts come the score, the playground size and the number of players.
    const std::vector<std::string> expected = {"Žíža ABC",
                                               "Jiří Řehoř #1 ?+%",
                                               "zi+za@example.cz",
                                               "1. 2. 1990",
                                               "Česká republika",
                                               "Ústí nad Labem",
                                               std::to_string(score),
                                               "1",
                                               "1"};
    EXPECT_EQ(StoredEntry(dir.Path() + "/scores.db"), expected);
    // The name is encoded as UTF-8 bytes: Ž is C5 BD, í is C3 AD, ž is C5 BE, and the space is
    // %20. The + of the mail address must become %2B, because a bare + in a query is commonly read
    // as a space.
    const std::string page = table +
                             "glidex/cz/topscore_cz.asp?section=1&playground=1&today=1"
                             "&name=%C5%BD%C3%AD%C5%BEa%20ABC&score=" +
                             std::to_string(score) + "&email=zi%2Bza%40example.cz";
    EXPECT_EQ(xdg.Recorded(), page + "\n");
    // The cleaned name is kept in the game as well, so it agrees with the table.
    EXPECT_EQ(m_wnd->Game().Snake(1).playerInfo.name, "Žíža ABC");
    EXPECT_EQ(m_wnd->LinkText(), kHome);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);

    // The page the browser gets shows the entry highlighted, and proven by
    // the game's replay, which the game posted before the page opened.
    const HttpReply shown = http.Get(page);
    EXPECT_NE(shown.body.find("class=\"me verified\""), std::string::npos);
    EXPECT_NE(shown.body.find("Žíža ABC <span title=\"ověřeno záznamem hry\">✓</span>"),
              std::string::npos);
    const HttpReply api = http.Get(table + "glidex/api/scores?playground=1&today=1");
    // The comma at the end of the pattern makes the number of players match as exactly 1 and not
    // as the start of 10.
    EXPECT_NE(api.body.find("\"score\":" + std::to_string(score) + ",\"players\":1,"),
              std::string::npos)
        << api.body;
    EXPECT_NE(api.body.find("\"verified\":true"), std::string::npos) << api.body;
    // The database is new, so its first entry has id 1.
    const HttpReply replay = http.GetUpTo(table + "glidex/replay?id=1", kMaxReplayBytes);
    EXPECT_EQ(replay.nStatus, 200);
    EXPECT_EQ(replay.body, m_wnd->FinishedGameReplay()) << "the table keeps the game as it was";

    // The link now opens the home page.
    ClickLink();
    // The record already holds the first page, so the wait is for a change and not for any
    // content.
    ASSERT_TRUE(PumpUntil([&] { return xdg.Recorded() != page + "\n"; }, 5000));
    EXPECT_EQ(xdg.Recorded(), page + "\n" + kHome + "\n");
}

// In Mode::Reply the reply is the whole HTTP response, in Mode::CutBody only the body, and the
// other modes don't use it. The messages and pageOpens are what the window is expected to do.
struct HostileCase {
    const char* what;
    Mode mode;
    std::string reply;
    std::vector<std::string> messages;
    bool pageOpens;
};

// One window goes through all the cases in turn, so whatever a case changes is set again at the
// top of the loop.
TEST_F(GameWndWebTest, HostileRepliesNeitherCrashNorHangNorLeaveAnythingRunning)
{
    const std::string noConnection = Text(res::IDS_NO_CONNECTION);
    const std::string notRecorded = Text(res::IDS_SUBMIT_FAILED);
    // The marker starts at byte 50000 and is expected to be found.
    const std::string middle = std::string(50000, 'a') + "@!@ready@!@" + std::string(50000, 'b');
    // 60100 + 11 + 9889 makes 70000 bytes, with the marker starting at 60100. This case expects
    // the not-recorded message, so the marker must not be found that far into a reply.
    const std::string late = std::string(60100, 'a') + "@!@ready@!@" + std::string(9889, 'b');
    // The outcomes fall into groups. With the marker the page opens without a message, even for
    // status 500. A full reply without it gives the not-recorded message and still opens the page.
    // A tiny or cut reply gives neither. A request that ends without a usable answer gives the
    // connection message and no page.
    const std::vector<HostileCase> cases = {
        {"2 characters", Mode::Reply, CScriptedServer::Response(200, "ok"), {}, false},
        {"200 characters without the marker",
         Mode::Reply,
         CScriptedServer::Response(200, std::string(200, 'x')),
         {notRecorded},
         true},
        {"the marker in the middle of 100 KB",
         Mode::Reply,
         CScriptedServer::Response(200, middle),
         {},
         true},
        {"the marker after byte 60000 of 70 KB",
         Mode::Reply,
         CScriptedServer::Response(200, late),
         {notRecorded},
         true},
        {"HTTP 500 with the marker",
         Mode::Reply,
         CScriptedServer::Response(500, "<p>chyba, ale @!@ready@!@</p>"),
         {},
         true},
        {"HTTP 500 without the marker",
         Mode::Reply,
         CScriptedServer::Response(500, "<p>Internal Server Error</p>"),
         {notRecorded},
         true},
        {"a reply cut mid-body", Mode::CutBody, std::string(500, 'z'), {}, false},
        {"a server that never answers", Mode::NeverAnswer, "", {noConnection}, false},
        {"a redirect loop", Mode::RedirectLoop, "", {noConnection}, false},
        {"a redirect to a closed port",
         Mode::Reply,
         "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(ClosedPort()) +
             "/\r\n\r\n",
         {noConnection},
         false},
        {"a redirect to a file",
         Mode::Reply,
         "HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n",
         {noConnection},
         false},
    };
    MakeWindow();
    CCurlHttpClient http(kShort);
    CallLog opened;
    CFakeUrlOpener opener(opened);
    m_wnd->Services().pHttp = &http;
    m_wnd->Services().pOpener = &opener;

    // Something to paint while the request runs.
    std::vector<Clock::time_point> paints;
    // Handlers added with Bind run before those of the window's class, and Skip passes the event
    // on to them, so the window still draws itself.
    m_wnd->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        paints.push_back(Clock::now());
        event.Skip();
    });
    wxTimer refresher;
    // Timer events are handled only while the event loop runs, so paints during a request show
    // that the window is not blocked.
    refresher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { m_wnd->Refresh(); });

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedServer server(c.mode, c.reply);
        // Counted after the server has started its thread, so that thread belongs to the baseline
        // and only threads added by the command stand out.
        const int threads = ThreadCount();
        m_wnd->UseTableForThisRun(server.Address("/"));
        // Puts the score on offer without playing a game. The case before may have left the link
        // on the home page.
        TestGame(*m_wnd).m_eLink = LinkAction::SendScore;
        opened.calls.clear();
        paints.clear();
        CMessageRecorder recorder(m_wnd);
        refresher.Start(40);
        const auto start = Clock::now();
        Command(ID_TOPSCORE_ENTRY);
        const auto took = Clock::now() - start;
        refresher.Stop();

        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_EQ(opened.calls.size(), c.pageOpens ? 1u : 0u);
        // A table that could not be reached leaves the score on offer.
        const bool bReached = c.messages != std::vector<std::string>{noConnection};
        EXPECT_EQ(m_wnd->LinkText(), bReached ? kHome : Text(res::IDS_TOPSCORE_LINK));
        EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);
        // The client's own limit plus 1500 ms of slack for everything around the request.
        EXPECT_LT(took, std::chrono::milliseconds(kShort.totalMs + 1500));
        EXPECT_TRUE(m_frame->IsEnabled()) << "input comes back";
        // A worker may need a moment to end after the command returns, so the count gets up to 2
        // seconds to fall back.
        EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= threads; }, 2000))
            << "a thread stayed behind";
        // Only this case is sure to wait long enough for the number of paints to mean something.
        if (c.mode == Mode::NeverAnswer) {
            // The window painted all through the wait.
            ASSERT_GE(paints.size(), 5u);
            auto longest = std::chrono::milliseconds(0);
            // Starting from the command itself counts the delay before the first paint too. With
            // paints at 40, 90 and 400 ms the gaps are 40, 50 and 310, and the longest is 310.
            Clock::time_point last = start;
            for (auto t : paints) {
                longest = std::max(longest,
                                   std::chrono::duration_cast<std::chrono::milliseconds>(t - last));
                last = t;
            }
            std::printf(
                "[ figure   ] unanswering server: %zu paints in %lld ms, longest gap %lld ms\n",
                paints.size(),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
                static_cast<long long>(longest.count()));
            EXPECT_LT(longest, std::chrono::milliseconds(500));
        }
    }
}

// Runs the command twice on the same window, first against a port where nobody listens and then
// against a working server, to show that a failed attempt can be repeated.
TEST_F(GameWndWebTest, AClosedPortShowsTheConnectionMessageAndKeepsTheScoreOnOffer)
{
    MakeWindow();
    CCurlHttpClient http(kShort);
    CallLog opened;
    CFakeUrlOpener opener(opened);
    m_wnd->Services().pHttp = &http;
    m_wnd->Services().pOpener = &opener;
    m_wnd->UseTableForThisRun("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    TestGame(*m_wnd).m_eLink = LinkAction::SendScore;
    CMessageRecorder recorder(m_wnd);
    Command(ID_TOPSCORE_ENTRY);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{Text(res::IDS_NO_CONNECTION)});
    ASSERT_EQ(recorder.styles.size(), 1u);
    EXPECT_TRUE(recorder.styles[0] & wxOK);
    // A plain box: OK is its only expected flag here, with no icon.
    EXPECT_FALSE(recorder.styles[0] & (wxICON_INFORMATION | wxICON_WARNING | wxICON_ERROR));
    EXPECT_TRUE(opened.calls.empty());
    // The score is still on offer: sent again once the table is back, it arrives.
    EXPECT_EQ(m_wnd->LinkText(), Text(res::IDS_TOPSCORE_LINK));
    // wxWidgets asks through this event whether a menu item is enabled; sending it by hand gives
    // the window's answer without a menu.
    wxUpdateUIEvent update(ID_TOPSCORE_ENTRY);
    m_wnd->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    CScriptedServer table(Mode::Reply, CScriptedServer::Response(200, "<p>@!@ready@!@</p>"));
    m_wnd->UseTableForThisRun(table.Address("/"));
    Command(ID_TOPSCORE_ENTRY);
    // Still the one message of the first attempt, as the recorder has stayed active.
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(table.Requests().size(), 1u);
    EXPECT_EQ(opened.calls.size(), 1u);
    EXPECT_EQ(m_wnd->LinkText(), kHome);
}

// Looks at the window from the worker thread while the request runs.
class CWatchingHttpClient : public IHttpClient {
public:
    CWatchingHttpClient(const CGameWnd* wnd, const wxFrame* frame) : m_wnd(wnd), m_frame(frame) {}
    // The values are stored here and read by the test only after the command has returned. The
    // reply has no marker, so a message box follows and the recorder can sample the cursor at that
    // later step as well.
    HttpReply Get(const std::string&) override
    {
        cursorMode = m_wnd->CursorMode();
        frameEnabled = m_frame->IsEnabled();
        return Reply(true, true, "no marker in this reply");
    }
    // Both start at values the test doesn't accept, so it also fails if Get is never called.
    int cursorMode = -1;
    bool frameEnabled = true;

private:
    const CGameWnd* m_wnd;
    const wxFrame* m_frame;
};

TEST_F(GameWndWebTest, ASubmissionShowsTheBusyCursorAndTakesNoInputUntilItEnds)
{
    MakeWindow();
    CWatchingHttpClient http(m_wnd, m_frame);
    CallLog opened;
    CFakeUrlOpener opener(opened);
    m_wnd->Services().pHttp = &http;
    m_wnd->Services().pOpener = &opener;
    // Starts from the hand, so that the arrow at the end must have been set by the submission and
    // can't be left over.
    m_wnd->SetCursorMode(CURSOR_HAND);
    TestGame(*m_wnd).m_eLink = LinkAction::SendScore;
    CMessageRecorder recorder(m_wnd);
    Command(ID_TOPSCORE_ENTRY);
    EXPECT_EQ(http.cursorMode, CURSOR_BUSY);
    EXPECT_FALSE(http.frameEnabled);
    EXPECT_EQ(recorder.cursorModes, std::vector<int>{CURSOR_BUSY});
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_EQ(opened.calls.size(), 1u);
}

TEST_F(GameWndWebTest, PageCommandsOpenTheTablesOfThePlaygroundSize)
{
    // Has to be set before MakeWindow, when the window gets its addresses.
    m_store.online.strTopScoreAddress = "http://table.example:81/";
    MakeWindow();
    CallLog opened;
    CFakeUrlOpener opener(opened);
    m_wnd->Services().pOpener = &opener;
    for (int size = 0; size <= 2; ++size) {
        SCOPED_TRACE(size);
        m_wnd->Settings().nPlaygroundSize = size;
        opened.calls.clear();
        Command(ID_HOMEPAGE);
        Command(ID_TOPSCORE_ALL);
        Command(ID_TOPSCORE_TODAY);
        const std::string tables =
            "open http://table.example:81/glidex/cz/topscore_cz.asp?section=1&playground=" +
            std::to_string(size);
        // The log keeps the order of the calls, so this checks the three commands one by one: home
        // page, all scores, today's scores.
        const std::vector<std::string> expected = {"open " + kHome, tables + "&today=0",
                                                   tables + "&today=1"};
        EXPECT_EQ(opened.calls, expected);
        EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);
    }
    EXPECT_TRUE(m_wnd->LinkText().empty()) << "the page commands leave the link alone";
}

// Goes through the modes in turn, then asks the window for its cursor the way wxWidgets does when
// the pointer moves over it.
TEST_F(GameWndWebTest, CursorModesSwitchOnlyOnChangeAndTheHandIsMadeOnce)
{
    MakeWindow();
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_ARROW);
    m_wnd->SetCursorMode(CURSOR_GAME);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_GAME);
    EXPECT_TRUE(m_wnd->GetCursor().IsOk());
    m_wnd->SetCursorMode(7);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_GAME) << "an unknown mode changes nothing";
    m_wnd->SetCursorMode(CURSOR_HAND);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_HAND);
    m_wnd->SetCursorMode(CURSOR_BUSY);
    EXPECT_EQ(m_wnd->CursorMode(), CURSOR_BUSY);

    // Over the window, every mode but the arrow keeps the program's cursor.
    for (int mode : {CURSOR_HAND, CURSOR_GAME, CURSOR_BUSY, CURSOR_ARROW}) {
        m_wnd->SetCursorMode(mode);
        wxSetCursorEvent event(5, 5);
        event.SetEventObject(m_wnd);
        m_wnd->ProcessWindowEvent(event);
        // HasCursor is true only if a handler set a cursor in the event. In arrow mode none is set
        // and the default applies.
        EXPECT_EQ(event.HasCursor(), mode != CURSOR_ARROW) << mode;
    }
}

}  // namespace
