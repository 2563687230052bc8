// Hands a web address or a "mailto:" target to the desktop's browser or mail
// program. The application hands the real opener to the windows that open.
#pragma once

#include <functional>
#include <string>

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the opening program was started; it is never waited for.
    virtual bool Open(const std::string& target) = 0;
    // Like Open; when the opening program has ended, onExit learns whether
    // it succeeded (exit status 0), on the user-interface thread. An opener
    // that cannot tell reports success as soon as it started.
    virtual bool OpenAndReport(const std::string& target, const std::function<void(bool)>& onExit)
    {
        const bool started = Open(target);
        if (started && onExit)
            onExit(true);
        return started;
    }
};

// Opens `target` through `opener`; false without one or without a target.
bool OpenUrl(IUrlOpener* opener, const std::string& target);
// The same, with onExit as IUrlOpener::OpenAndReport takes it.
bool OpenUrl(IUrlOpener* opener, const std::string& target,
             const std::function<void(bool)>& onExit);
