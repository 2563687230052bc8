// Starting, stopping and restarting the server process; its command line.
#include "ServerFixture.h"

#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the binary with the arguments and returns its exit code, with its
// standard output in *out.
int RunBinary(const std::string& args, std::string* out)
{
    const std::string command = std::string(GLIDEX_TOPSCORE_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        if (out != nullptr)
            out->append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 127.0.0.1 port nothing listens on: bound, read and closed again.
std::uint16_t ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 1;  // port 1: nothing of ours listens there either
}

}  // namespace

TEST_P(CServerTest, RestartKeepsEveryEntry)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(SubmitScore("r" + std::to_string(i), i).nStatus, 200);
    ASSERT_EQ(m_server.Stop(), 0);
    ASSERT_TRUE(m_server.Start()) << m_server.Log();

    const std::string page = Table(1, false);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(page.find("<td>r" + std::to_string(i) + "</td>"), std::string::npos) << i;
    EXPECT_EQ(CountEntries(), 20);
}

TEST(ServerProcessTest, StopsCleanlyOnSigint)
{
    CTempDir dir;
    CServerProcess server(dir.Path() + "/t.db", dir.Path() + "/log");
    ASSERT_TRUE(server.Start());
    ASSERT_EQ(Request(server.Port(), "/").nStatus, 200);
    EXPECT_EQ(server.Stop(SIGINT), 0);
}

// Submissions wait for their batch's commit with their connections set
// aside; a stop amid them answers the waiting ones, exits cleanly and keeps
// every entry that was answered with the marker.
TEST(ServerProcessTest, StopsCleanlyWhileSubmissionsComeIn)
{
    CTempDir dir;
    CTestDatabase db(EBackend::SQLite, dir.Path());
    CServerProcess server(db.Address(), dir.Path() + "/log");
    ASSERT_TRUE(server.Start());
    constexpr int kClients = 8;
    std::vector<std::vector<std::string>> acked(kClients);
    std::atomic<int> nAnswered{0};
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            for (int i = 0; i < 5000; ++i) {
                const std::string name = "s" + std::to_string(c) + "n" + std::to_string(i);
                const CHttpResult reply =
                    Request(server.Port(), std::string(kSubmitPath) + "?name=" + name +
                                               "&score=" + std::to_string(i) +
                                               "&email=&playground=1&usersnr=1");
                if (reply.nStatus == 0)
                    return;  // the server is gone
                if (reply.strBody.find(kMarker) != std::string::npos)
                    acked[c].push_back(name);
                ++nAnswered;
            }
        });
    while (nAnswered < 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.Stop(), 0) << server.Log();
    for (std::thread& client : clients)
        client.join();

    for (const std::vector<std::string>& names : acked)
        for (const std::string& name : names)
            ASSERT_EQ(db.Value("SELECT COUNT(*) FROM scores WHERE name = '" + name + "'"), 1)
                << name;
}

TEST(ServerProcessTest, RefusesADatabaseOfANewerVersion)
{
    CTempDir dir;
    const std::string db = dir.Path() + "/t.db";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);

    CServerProcess server(db, dir.Path() + "/log");
    EXPECT_FALSE(server.Start());
    EXPECT_EQ(server.ExitStatus(), 1);
    EXPECT_NE(server.Log().find("newer"), std::string::npos) << server.Log();
}

TEST(ServerProcessTest, RefusesAFileThatIsNotADatabase)
{
    CTempDir dir;
    const std::string path = dir.Path() + "/notes.txt";
    {
        std::ofstream text(path);
        text << "Nejlepší výsledky si píšu sem.\n" << std::string(5000, 'x') << "\n";
    }
    CServerProcess server(path, dir.Path() + "/log");
    EXPECT_FALSE(server.Start());
    EXPECT_EQ(server.ExitStatus(), 1);
    EXPECT_NE(server.Log().find("cannot open the database " + path + ": file is not a database"),
              std::string::npos)
        << server.Log();
}

TEST(ServerProcessTest, DefaultDatabaseGoesUnderXdgDataHome)
{
    CTempDir dir;
    const std::string dataHome = dir.Path() + "/share";
    ASSERT_EQ(setenv("XDG_DATA_HOME", dataHome.c_str(), 1), 0);
    CServerProcess server("", dir.Path() + "/log");
    ASSERT_TRUE(server.Start()) << server.Log();
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(std::filesystem::exists(dataHome + "/glidex/topscore.db"));
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerProcessTest, CommandLine)
{
    std::string help;
    EXPECT_EQ(RunBinary("--help", &help), 0);
    for (const char* option : {"--listen ADDRESS:PORT", "--db PATH", "--threads N",
                               "--per-address N", "--header-timeout SECONDS", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;

    for (const char* bad :
         {"--bogus", "--listen", "--listen localhost:80", "--listen 127.0.0.1:70000",
          "--listen 127.0.0.1", "--threads 0", "--db=", "--per-address 0", "--per-address=1001",
          "--header-timeout 0", "--header-timeout x"}) {
        std::string out;
        EXPECT_EQ(RunBinary(bad, &out), 2) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST(ServerProcessTest, UnreachablePostgresAtStartNamesHostAndPortButNotThePassword)
{
    CTempDir dir;
    const std::string port = std::to_string(ClosedPort());
    for (const std::string scheme : {"postgresql", "postgres"}) {
        CServerProcess server(scheme + "://glidex:Tajne%40Heslo99@127.0.0.1:" + port +
                                  "/glidex?password=Druhe99",
                              dir.Path() + "/" + scheme + ".log");
        EXPECT_FALSE(server.Start());
        EXPECT_EQ(server.ExitStatus(), 1);
        const std::string log = server.Log();
        EXPECT_NE(log.find("cannot connect to PostgreSQL at host 127.0.0.1 port " + port + ":"),
                  std::string::npos)
            << log;
        for (const char* secret : {"Tajne", "Heslo99", "Druhe99"})
            EXPECT_EQ(log.find(secret), std::string::npos) << log;
    }
    // Nor does the help text, asked for beside such an address.
    std::string help;
    EXPECT_EQ(
        RunBinary("--db postgresql://glidex:Tajne99@127.0.0.1:" + port + "/glidex --help", &help),
        0);
    EXPECT_EQ(help.find("Tajne"), std::string::npos);
    EXPECT_NE(help.find("--db URI"), std::string::npos);
}
