// glidex-topscore: the Glidex top-score web application.
#include "DatabaseUri.h"
#include "HttpServer.h"
#include "ListenAddress.h"
#include "PgScoreStore.h"
#include "ScoreStore.h"
#include "ServerOptions.h"
#include "TopScoreSite.h"
#include "Version.h"

#include <csignal>
#include <malloc.h>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>

namespace {

// Memory a thread's heap keeps when freed at its top, rather than hand
// back to the system at once. Each return costs every core a flush of its
// address translations; the score writer frees what a batch took after
// every batch, and with the default threshold (128 kB) it gave memory back
// some hundred times a second.
constexpr int kKeptFreeMemory = 8 * 1024 * 1024;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "glidex-topscore: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    CServerOptions options;
    std::string strError;
    if (!ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), options, strError)) {
        std::fprintf(stderr, "glidex-topscore: %s\nTry 'glidex-topscore --help'.\n",
                     strError.c_str());
        return 2;
    }
    if (options.bHelp) {
        std::fputs(ServerUsage().c_str(), stdout);
        return 0;
    }
    if (options.bVersion) {
        std::printf("glidex-topscore %s\n", kGlidexVersion);
        return 0;
    }
    CListenAddress address;
    if (!ParseListenAddress(options.strListen, address)) {
        std::fprintf(stderr,
                     "glidex-topscore: bad --listen address: %s\nTry 'glidex-topscore --help'.\n",
                     options.strListen.c_str());
        return 2;
    }

    // The stop signals are taken by sigwait below; every thread started from
    // here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<IScoreStore> store;
    if (IsPostgresUri(options.strDbPath)) {
        auto shared = std::make_unique<CPgScoreStore>();
        if (!shared->Open(options.strDbPath, strError))
            return Fail(strError);
        store = std::move(shared);
    } else {
        const std::string dbPath =
            options.strDbPath.empty() ? DefaultDatabasePath() : options.strDbPath;
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(dbPath).parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent, ec);
        if (ec)
            return Fail("cannot create " + parent.string() + ": " + ec.message());
        auto local = std::make_unique<CScoreStore>();
        if (!local->Open(dbPath, strError))
            return Fail("cannot open the database " + dbPath + ": " + strError);
        store = std::move(local);
    }

    CTopScoreSite site(*store);
    site.SetKeptReplays(static_cast<int>(options.nKeptReplays));
    CHttpServer server(site);
    CHttpLimits limits;
    limits.nThreads = options.nThreads != 0 ? options.nThreads
                                            : std::max(2u, std::thread::hardware_concurrency());
    limits.nConnectionsPerAddress = options.nConnectionsPerAddress;
    limits.nHeaderTimeout = options.nHeaderTimeout;
    limits.checks.nPendingPerAddress = options.nChecksPerAddress;
    limits.checks.nPending = std::max(limits.checks.nPending, options.nChecksPerAddress);
    if (!server.Start(address, limits, strError))
        return Fail(strError);

    std::printf("listening on %s\n", FormatListenAddress(address, server.Port()).c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    store->Close();
    std::fprintf(stderr, "glidex-topscore: stopped\n");
    return 0;
}
