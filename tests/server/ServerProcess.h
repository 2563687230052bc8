// Runs the real glidex-topscore binary for a test: on 127.0.0.1 with port 0
// and a database in a temporary directory that is removed afterwards. An
// empty database path leaves --db out.
#pragma once

#include <sys/types.h>

#include <csignal>

#include <cstdint>
#include <string>
#include <vector>

class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

class CServerProcess {
public:
    explicit CServerProcess(std::string dbPath, std::string logPath)
        : m_strDbPath(std::move(dbPath)), m_strLogPath(std::move(logPath))
    {}
    ~CServerProcess();
    CServerProcess(const CServerProcess&) = delete;
    CServerProcess& operator=(const CServerProcess&) = delete;

    // Starts the server and waits for its "listening on" line. False when it
    // exits or prints something else first; ExitStatus then tells why.
    bool Start(const std::vector<std::string>& extraArgs = {});
    // Sends the signal, then waits; returns the exit status (-1 when it did
    // not end within five seconds).
    int Stop(int signal = SIGTERM);
    void Kill();

    std::uint16_t Port() const { return m_nPort; }
    pid_t Pid() const { return m_pid; }
    const std::string& ListeningLine() const { return m_strLine; }
    int ExitStatus() const { return m_nExitStatus; }
    // Everything the server wrote to standard error so far.
    std::string Log() const;

private:
    int Wait(int timeoutMs);

    std::string m_strDbPath;
    std::string m_strLogPath;
    pid_t m_pid = -1;
    std::uint16_t m_nPort = 0;
    std::string m_strLine;
    int m_nExitStatus = -1;
};
