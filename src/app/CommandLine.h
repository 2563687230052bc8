// The game's command line: "--help" and "--version". It is read before GTK
// starts, so that both answer without a display.
#pragma once

#include <string>

struct CCommandLineResult {
    bool bRun = true;   // false: the program ends at once, with nExitCode
    int nExitCode = 0;
    std::string strOut; // for standard output (the help or the version)
    std::string strErr; // for standard error (what was wrong with the arguments)
};

CCommandLineResult ReadCommandLine(int argc, char** argv);
