#include "XdgUrlOpener.h"

#include <wx/app.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

constexpr std::size_t kMaxTargetBytes = std::size_t{8} * 1024;

bool StartsWithScheme(const std::string& target, std::string_view scheme)
{
    return target.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), target.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool CXdgUrlOpener::IsAllowedTarget(const std::string& target)
{
    if (target.empty() || target.size() > kMaxTargetBytes)
        return false;
    const bool control = std::any_of(target.begin(), target.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (control)
        return false;
    return StartsWithScheme(target, "http://") || StartsWithScheme(target, "https://") ||
           StartsWithScheme(target, "mailto:");
}

bool CXdgUrlOpener::Open(const std::string& target) { return OpenAndReport(target, nullptr); }

bool CXdgUrlOpener::OpenAndReport(const std::string& target,
                                  const std::function<void(bool)>& onExit)
{
    // A file, a script or an option is not the browser's business.
    if (!IsAllowedTarget(target))
        return false;

    // The child starts with default signal handling and no blocked signals,
    // whatever the game's threads have set.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // glibc reports a program that cannot be executed here, not in the child.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return false;

    std::thread([pid, onExit = onExit]() mutable {
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (!onExit)
            return;
        const bool ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Handed over whole, so that whatever it holds ends on the
        // application's thread too.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter([onExit = std::move(onExit), ok] { onExit(ok); });
        else
            onExit(ok);
    }).detach();
    return true;
}
