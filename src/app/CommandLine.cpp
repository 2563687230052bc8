#include "CommandLine.h"

#include "Level.h"
#include "ReplayFile.h"
#include "Translate.h"
#include "Version.h"
#include "WebAddress.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <iterator>
#include <vector>

namespace {

// Takes what the parser reports about wrong arguments, which it would
// otherwise send to a message box once the application exists.
class CCollectedOutput : public wxMessageOutput {
public:
    void Output(const wxString& str) override { m_text += str; }
    wxString m_text;
};

const wxCmdLineEntryDesc kOptions[] = {
    {wxCMD_LINE_SWITCH, "h", "help", N_("show this help and exit"), wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "version", N_("show the version and exit"), wxCMD_LINE_VAL_NONE,
     0},
    {wxCMD_LINE_OPTION, nullptr, "table-address",
     N_("send scores to the top-score table at URL for this run only (not saved)"),
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "check-replay",
     N_("check the replay FILE without a display: print its game as one JSON line, or why it is "
        "no valid replay (exit status 1)"),
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "check-level",
     N_("check the maze FILE without a display: print its name and size, or the line and column "
        "where it is no playable maze (exit status 1)"),
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "replay",
     N_("play the replay FILE (or the one at an http or https URL) in the window"),
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "host",
     N_("host a network game on [ADDRESS:]PORT (UDP; 8736 by default) and open its lobby"),
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "join",
     N_("join the network game at HOST:PORT and open its lobby"), wxCMD_LINE_VAL_STRING, 0},
    wxCMD_LINE_DESC_END,
};

}  // namespace

CCommandLineResult ReadCommandLine(int argc, char** argv)
{
    CCommandLineResult result;
    // The descriptions in the player's language.
    std::vector<wxCmdLineEntryDesc> options(std::begin(kOptions), std::end(kOptions));
    for (wxCmdLineEntryDesc& option : options)
        if (option.description != nullptr)
            option.description = res::Translate(option.description);
    wxCmdLineParser parser(options.data(), argc, argv);
    parser.SetLogo(wxString::FromUTF8(
        res::Translate(N_("Glidex, a snake game for one to four players at one computer.\n"))));

    CCollectedOutput collected;
    wxMessageOutput* previous = wxMessageOutput::Set(&collected);
    const int parsed = parser.Parse(false);
    wxMessageOutput::Set(previous);

    if (parsed == -1) {
        result.bRun = false;
        result.strOut = parser.GetUsageString().utf8_string();
    } else if (parsed > 0) {
        result.bRun = false;
        result.nExitCode = 2;
        result.strErr = "glidex: " + collected.m_text.utf8_string() + "Try 'glidex --help'.\n";
    } else if (parser.Found("version")) {
        result.bRun = false;
        result.strOut = std::string("glidex ") + kGlidexVersion + "\n";
    } else if (wxString file; parser.Found("check-replay", &file)) {
        result.bRun = false;
        const ReplayCheck check = CheckReplayFile(file.utf8_string());
        result.nExitCode = check.bValid ? 0 : 1;
        (check.bValid ? result.strOut : result.strErr) = check.strText + "\n";
    } else if (wxString level; parser.Found("check-level", &level)) {
        result.bRun = false;
        const LevelCheck check = CheckLevelFile(level.utf8_string());
        result.nExitCode = check.bValid ? 0 : 1;
        (check.bValid ? result.strOut : result.strErr) = check.strText + "\n";
    } else if (wxString address; parser.Found("table-address", &address)) {
        result.strTableAddress = address.utf8_string();
        if (!IsValidWebAddress(result.strTableAddress, false)) {
            result.bRun = false;
            result.nExitCode = 2;
            result.strErr = "glidex: --table-address needs an http:// or https:// address without "
                            "'?' or '#'.\nTry 'glidex --help'.\n";
        }
    }
    if (wxString file; result.bRun && parser.Found("replay", &file))
        result.strReplayFile = file.utf8_string();
    if (wxString address; result.bRun && parser.Found("host", &address))
        result.strHost = address.utf8_string();
    if (wxString address; result.bRun && parser.Found("join", &address))
        result.strJoin = address.utf8_string();
    return result;
}
