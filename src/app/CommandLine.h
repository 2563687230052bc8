// The game's command line: "--help", "--version", "--check-replay", "--check-level",
// "--table-address", "--replay", "--host" and "--join". It is read before GTK starts, so that the
// first four answer without a display.
#pragma once

#include <string>

struct CCommandLineResult {
    bool bRun = true;  // false: the program ends at once, with nExitCode
    int nExitCode = 0;
    std::string strOut;  // for standard output (the help or the version)
    std::string strErr;  // for standard error (what was wrong with the arguments)
    // The top-score table to use for this run instead of the settings
    // file's, not saved; empty when not given.
    std::string strTableAddress;
    // A replay to play at once; empty when not given.
    std::string strReplayFile;
    // A network game to host ("[ADDRESS:]PORT") or join ("HOST:PORT"), its
    // lobby opened at once; empty when not given.
    std::string strHost;
    std::string strJoin;
};

CCommandLineResult ReadCommandLine(int argc, char** argv);
