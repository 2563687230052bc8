#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef GLIDEX_TOPSCORE_BINARY
#error "GLIDEX_TOPSCORE_BINARY must name the server binary"
#endif

CTempDir::CTempDir()
{
    std::string templ =
        (std::filesystem::temp_directory_path() / "glidex-topscore-test-XXXXXX").string();
    if (mkdtemp(templ.data()) != nullptr)
        m_strPath = templ;
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    if (!m_strPath.empty())
        std::filesystem::remove_all(m_strPath, ec);
}

CServerProcess::~CServerProcess()
{
    if (m_pid > 0)
        Kill();
}

bool CServerProcess::Start(const std::vector<std::string>& extraArgs)
{
    m_nExitStatus = -1;
    m_nPort = 0;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {GLIDEX_TOPSCORE_BINARY, "--listen", "127.0.0.1:0"};
    if (!m_strDbPath.empty())
        args.insert(args.end(), {"--db", m_strDbPath});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());

    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int log = open(m_strLogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (m_pid < 0) {
        close(out[0]);
        return false;
    }

    // Read the first line, for at most five seconds.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    m_strLine = line.substr(0, line.find('\n'));
    const std::string prefix = "listening on 127.0.0.1:";
    if (m_strLine.rfind(prefix, 0) != 0) {
        Wait(2000);
        return false;
    }
    m_nPort = static_cast<std::uint16_t>(std::stoi(m_strLine.substr(prefix.size())));
    return true;
}

int CServerProcess::Wait(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            m_nExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_nExitStatus;
}

int CServerProcess::Stop(int signal)
{
    if (m_pid > 0)
        kill(m_pid, signal);
    return Wait(5000);
}

void CServerProcess::Kill()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        Wait(5000);
    }
}

std::string CServerProcess::Log() const
{
    std::ifstream in(m_strLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
