// The command line of glidex-topscore.
#pragma once

#include "TopScoreProtocol.h"

#include <string>
#include <vector>

struct CServerOptions {
    std::string strListen = protocol::DefaultListenAddress();
    std::string strDbPath;  // empty: the default under the user's data directory
    unsigned nThreads = 0;  // 0: one per processor, at least two
    unsigned nConnectionsPerAddress = 64;
    unsigned nHeaderTimeout = 5;  // seconds
    unsigned nChecksPerAddress = 2;
    unsigned nKeptReplays = 100;  // replays kept per playground, of its best entries
    bool bHelp = false;
    bool bVersion = false;
};

// Reads "--listen ADDRESS:PORT", "--db PATH", "--threads N",
// "--per-address N", "--header-timeout SECONDS", "--checks-per-address N",
// "--kept-replays N",
// "--help" and "--version"
// (also as "--option=value"). False with a message for anything else.
bool ParseServerOptions(const std::vector<std::string>& args, CServerOptions& options,
                        std::string& strError);

std::string ServerUsage();

// $XDG_DATA_HOME/glidex/topscore.db, with ~/.local/share when XDG_DATA_HOME
// is unset, empty or relative.
std::string DefaultDatabasePath();
