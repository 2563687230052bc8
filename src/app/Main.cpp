#include "CommandLine.h"
#include "GameApp.h"
#include "Language.h"

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(CGameApp);

int main(int argc, char** argv)
{
    // The player's language first: the help is in it too.
    SetUpLanguage(GLIDEX_LOCALEDIR);
    // The command line is read before wx starts GTK, which needs a display.
    const CCommandLineResult commandLine = ReadCommandLine(argc, argv);
    std::fputs(commandLine.strOut.c_str(), stdout);
    std::fputs(commandLine.strErr.c_str(), stderr);
    if (!commandLine.bRun)
        return commandLine.nExitCode;
    // The application gets the command line as read here, in the bytes it
    // came in: wx would convert it by a locale that may know no UTF-8.
    wxApp::SetInstance(new CGameApp(commandLine));
    return wxEntry(argc, argv);
}
