// The URL opener with a recording xdg-open first on PATH: it starts the
// program with the target as its one argument, without a shell, does not
// wait for it, reaps it, and says false when the program cannot start.
#include "XdgUrlOpener.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

int ThreadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

template <class Done>
bool WaitFor(Done done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class XdgUrlOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("glidex-opener-" + std::to_string(getpid()));
        fs::create_directories(m_dir / "bin");
        m_record = m_dir / "opened.txt";
        std::ofstream script(m_dir / "bin" / "xdg-open");
        // Sleeps a little so that the game is seen not to wait for it.
        script << "#!/bin/sh\nsleep 0.3\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << m_record.string()
               << "'\n";
        script.close();
        fs::permissions(m_dir / "bin" / "xdg-open", fs::perms::owner_all);
        m_oldPath = std::getenv("PATH");
    }
    void TearDown() override
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::remove_all(m_dir);
    }

    std::string Recorded() const
    {
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
    fs::path m_record;
    std::string m_oldPath;
};

TEST_F(XdgUrlOpenerTest, StartsXdgOpenWithTheTargetWithoutWaitingAndReapsIt)
{
    setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    const int threads = ThreadCount();
    const std::string target = "http://127.0.0.1:8735/a b?x=1&y='$(touch nope)'";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(CXdgUrlOpener().Open(target));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250))
        << "the opener does not wait for the program";
    ASSERT_TRUE(WaitFor([&] { return !Recorded().empty(); })) << "xdg-open never ran";
    EXPECT_EQ(Recorded(), "1|" + target + "\n") << "one argument, as given";
    EXPECT_FALSE(fs::exists("nope"));
    // The reaper ends with the program, and no child is left, zombie or not.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threads; }));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(XdgUrlOpenerTest, MailtoTargetsGoThroughToo)
{
    setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    EXPECT_TRUE(CXdgUrlOpener().Open("mailto:hraci@glidex.example"));
    ASSERT_TRUE(WaitFor([&] { return !Recorded().empty(); }));
    EXPECT_EQ(Recorded(), "1|mailto:hraci@glidex.example\n");
}

TEST_F(XdgUrlOpenerTest, FailsWhenXdgOpenCannotStartOrTheTargetLooksLikeAnOption)
{
    setenv("PATH", (m_dir / "empty").string().c_str(), 1);
    EXPECT_FALSE(CXdgUrlOpener().Open("http://127.0.0.1:8735/"));
    setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    EXPECT_FALSE(CXdgUrlOpener().Open("--manual"));
    EXPECT_FALSE(CXdgUrlOpener().Open(""));
}

// Only the browser's and the mail program's business reaches xdg-open.
TEST_F(XdgUrlOpenerTest, OnlyWebAndMailTargetsAreHandedOn)
{
    struct Case {
        std::string target;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8735/", true},
        {"HTTPS://klub.example/glidex/?a=1", true},
        {"mailto:hraci@glidex.example", true},
        {"http://" + std::string(8 * 1024 - 7, 'a'), true},
        {"http://" + std::string(8 * 1024 - 6, 'a'), false},  // over 8 KiB
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://127.0.0.1/", false},
        {"/usr/bin/xterm", false},
        {"http://127.0.0.1/\nfile:///etc/passwd", false},
        {"http://127.0.0.1/\x7f", false},
        {"http:", false},
        {"mailto:", false},
        {"", false},
    };
    setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    std::size_t expectedBytes = 0;
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.substr(0, 40));
        EXPECT_EQ(CXdgUrlOpener::IsAllowedTarget(c.target), c.allowed);
        EXPECT_EQ(CXdgUrlOpener().Open(c.target), c.allowed);
        if (c.allowed) {
            expectedBytes += c.target.size() + 3;
            ++started;
        }
    }
    // The programs run side by side: what they record comes in any order.
    ASSERT_TRUE(WaitFor([&] { return Recorded().size() >= expectedBytes; }));
    std::istringstream lines(Recorded());
    int recorded = 0;
    for (std::string line; std::getline(lines, line); ++recorded)
        EXPECT_TRUE(CXdgUrlOpener::IsAllowedTarget(line.substr(2))) << line.substr(0, 40);
    EXPECT_EQ(recorded, started);
}

// The opener's end is reported: started and ended well, or ended with a
// failure (no program for the address).
TEST_F(XdgUrlOpenerTest, ReportsHowTheOpenerEnded)
{
    for (int status : {0, 3}) {
        SCOPED_TRACE(status);
        std::ofstream(m_dir / "bin" / "xdg-open") << "#!/bin/sh\nexit " << status << "\n";
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
        std::atomic<int> reported{-1};
        EXPECT_TRUE(
            CXdgUrlOpener().OpenAndReport("http://127.0.0.1/", [&](bool ok) { reported = ok; }));
        ASSERT_TRUE(WaitFor([&] { return reported != -1; }));
        EXPECT_EQ(reported, status == 0 ? 1 : 0);
    }
}

}  // namespace
