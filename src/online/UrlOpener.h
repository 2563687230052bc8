// Hands a web address or a "mailto:" target to the desktop's browser or mail
// program. The application installs the real opener at start.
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

void SetUrlOpener(IUrlOpener* opener);
IUrlOpener* GetUrlOpener();

// Opens `target` through the installed opener; false without one or without a target.
bool OpenUrl(const std::string& target);
// The same, with onExit as IUrlOpener::Open takes it.
bool OpenUrl(const std::string& target, const std::function<void(bool)>& onExit);
