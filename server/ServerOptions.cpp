/*
 * Turns the command line into server settings and supplies the help text and the default database
 * path. ParseServerOptions walks the arguments once and tries each against the flags, then the
 * text options, then a table of numeric ones, with TakeValue recognising both spellings of an
 * option and moving the shared index past a value it consumes. What is not given keeps the default
 * already in the options struct. The first bad argument ends the parse with a message, and
 * settings read before it stay changed.
 */
#include "ServerOptions.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Tries args[i] against one option. There are three results: not this option (true, bMatched
// false, value untouched), matched with its value (true, bMatched true), and matched with nothing
// after it (false with a message). Callers must therefore check the return value first and
// bMatched second.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value, bool& bMatched, std::string& strError)
{
    const std::string& arg = args[i];
    bMatched = false;
    if (arg == name) {
        bMatched = true;
        if (i + 1 >= args.size()) {
            strError = name + " needs a value";
            return false;
        }
        // Moves i onto the value, so the caller's own ++i goes on to the next option. The value is
        // taken whatever it looks like, even when it starts with dashes.
        value = args[++i];
        return true;
    }
    // Searching backwards from position 0 tests only the start of the argument. The equals sign is
    // part of the prefix, so a longer option name that begins the same does not match. For
    // "--threads=8" the name has 9 characters and the value starts at index 10, giving "8";
    // "--threads=" matches with an empty value.
    if (arg.rfind(name + "=", 0) == 0) {
        bMatched = true;
        value = arg.substr(name.size() + 1);
    }
    return true;
}

}  // namespace

bool ParseServerOptions(const std::vector<std::string>& args, CServerOptions& options,
                        std::string& strError)
{
    // TakeValue may advance i as well, so one pass can use up two arguments. An option given twice
    // keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this flag, so an unknown argument behind --help still makes
            // the call fail.
            options.bHelp = true;
            continue;
        }
        if (arg == "--version") {
            options.bVersion = true;
            continue;
        }
        bool bMatched = false;
        if (!TakeValue(args, i, "--listen", options.strListen, bMatched, strError))
            return false;
        if (bMatched)
            continue;
        if (!TakeValue(args, i, "--db", options.strDbPath, bMatched, strError))
            return false;
        if (bMatched) {
            // An empty path stands for the default location in CServerOptions, so "--db=" is
            // refused here instead of silently choosing that default.
            if (options.strDbPath.empty()) {
                strError = "--db needs a path or a postgresql:// address";
                return false;
            }
            continue;
        }
        struct CNumberOption {
            const char* name;
            unsigned* value;
            long lo, hi;
        };
        // Each row ties an option to its field and its inclusive range. A new numeric option needs
        // a row here, a field in CServerOptions and its lines in ServerUsage. The lower bound of 1
        // means that the 0 in nThreads, one thread per processor, comes only from leaving the
        // option out.
        const CNumberOption numbers[] = {
            {"--threads", &options.nThreads, 1, 64},
            {"--per-address", &options.nConnectionsPerAddress, 1, 1000},
            {"--header-timeout", &options.nHeaderTimeout, 1, 600},
            {"--checks-per-address", &options.nChecksPerAddress, 1, 64},
            {"--kept-replays", &options.nKeptReplays, 1, 100000},
        };
        for (const CNumberOption& number : numbers) {
            std::string text;
            if (!TakeValue(args, i, number.name, text, bMatched, strError))
                return false;
            if (!bMatched)
                continue;
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            // The whole text must be a number: "8x" stops at the x and is refused. A value too
            // large for long comes back from strtol as the largest long, which the upper bound
            // rejects. What passes lies between 1 and 100000, so the cast to unsigned loses
            // nothing.
            if (text.empty() || *end != '\0' || n < number.lo || n > number.hi) {
                strError = std::string(number.name) + " takes a number from " +
                           std::to_string(number.lo) + " to " + std::to_string(number.hi);
                return false;
            }
            *number.value = static_cast<unsigned>(n);
            // Leaves bMatched true for the check after the loop; another round would reset it and
            // the argument would be reported as unknown.
            break;
        }
        if (bMatched)
            continue;
        strError = "unknown argument: " + arg;
        return false;
    }
    return true;
}

// The ranges and most defaults in this text are written out by hand, so a change to the number
// table or to CServerOptions must be repeated here. The listening address and port are taken from
// the protocol constants and follow them.
std::string ServerUsage()
{
    const std::string port = std::to_string(protocol::kDefaultPort);
    return "Usage: glidex-topscore [--listen ADDRESS:PORT] [--db PATH|URI] [--threads N]\n"
           "                       [--per-address N] [--header-timeout SECONDS]\n"
           "                       [--checks-per-address N] [--kept-replays N]\n"
           "\n"
           "Serves the Glidex top-score table over HTTP: the submission page the game\n"
           "sends finished scores to, the overall and today's tables of each playground\n"
           "size in Czech and in English, and a home page linking them.\n"
           "\n"
           "  --listen ADDRESS:PORT  where to accept connections (default " +
           protocol::DefaultListenAddress() +
           ").\n"
           "                         ADDRESS is a numeric IPv4 address, or an IPv6 address\n"
           "                         in brackets ([::1]:" +
           port + "). Use 0.0.0.0:" + port +
           " to serve a\n"
           "                         LAN. Port 0 picks a free port.\n"
           "  --db PATH              the SQLite database (default\n"
           "                         $XDG_DATA_HOME/glidex/topscore.db, normally\n"
           "                         ~/.local/share/glidex/topscore.db); missing directories\n"
           "                         are created.\n"
           "  --db URI               a shared table on PostgreSQL: a libpq connection URI,\n"
           "                         postgresql://USER@HOST:PORT/DATABASE (or postgres://);\n"
           "                         what it leaves out comes from PGHOST, PGPORT, PGUSER,\n"
           "                         PGDATABASE, PGPASSFILE, PGPASSWORD or PGSERVICE. Keep\n"
           "                         the password in ~/.pgpass (PGPASSFILE) or PGPASSWORD,\n"
           "                         not in the URI: it would show in the process list.\n"
           "                         Several servers may share one database; each shows\n"
           "                         entries stored by the others within a second.\n"
           "  --threads N            worker threads, 1 to 64 (default: one per processor,\n"
           "                         at least 2).\n"
           "  --per-address N        connections one client address may hold open at\n"
           "                         once, 1 to 1000 (default 64); further ones from it\n"
           "                         are closed at once. At most 1000 connections in all.\n"
           "  --header-timeout SECONDS\n"
           "                         time a connection has to send a request's headers,\n"
           "                         from its start or the end of its previous request,\n"
           "                         1 to 600 (default 5); slower clients are cut off.\n"
           "                         A request body must come at 16 KiB/s at least, in\n"
           "                         every 2 seconds, and a whole request within 20\n"
           "                         seconds. A connection silent for 10 seconds is\n"
           "                         closed too.\n"
           "  --checks-per-address N\n"
           "                         replay checks one client address may have waiting or\n"
           "                         running at once, 1 to 64 (default 2); more are\n"
           "                         answered 429. Raise it for a club whose players share\n"
           "                         one address. At most 16 checks wait in all, or N when\n"
           "                         it is more.\n"
           "  --kept-replays N       verified entries whose replays are kept, per playground\n"
           "                         size: its N best, 1 to 100000 (default 100). The\n"
           "                         others stay verified; their replays are dropped.\n"
           "  --help                 show this text and exit.\n"
           "  --version              show the version and exit.\n"
           "\n"
           "On start it prints \"listening on ADDRESS:PORT\" on standard output. Each\n"
           "request is logged on standard error as method, path, status and duration;\n"
           "queries are never logged. SIGTERM or SIGINT stops it cleanly.\n"
           "\n"
           "Submissions need name, score (0 to 2147483647), playground (0, 1 or 2) and\n"
           "usersnr (1 to 4); realname, email, date, country and city are optional. Every\n"
           "text may have at most 300 characters. E-mail, full name and date of birth are\n"
           "stored but never shown.\n";
}

std::string DefaultDatabasePath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative one would make the database's place depend on the
    // directory the server was started in.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            // Without HOME, as may happen under a service manager, the user's entry in the
            // password database gives the directory, and /tmp serves when there is no entry.
            const passwd* pw = getpwuid(getuid());
            home = pw != nullptr ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/share";
    }
    // With HOME=/home/eva and no XDG_DATA_HOME this gives
    // /home/eva/.local/share/glidex/topscore.db. Nothing is created here.
    return base + "/glidex/topscore.db";
}
