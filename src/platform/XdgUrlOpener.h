// Opens web pages and "mailto:" targets with the desktop's xdg-open, started
// without a shell and never waited for; it is reaped when it ends, so no
// zombie stays. Only http:, https: and mailto: targets are handed on.
#pragma once

#include "UrlOpener.h"

class CXdgUrlOpener : public IUrlOpener {
public:
    bool Open(const std::string& target) override;
    // onExit runs on the application's thread when there is an application
    // (wxAppConsole::GetInstance()), else on the reaping thread.
    bool OpenAndReport(const std::string& target, const std::function<void(bool)>& onExit) override;

    // An http:, https: or mailto: target (the scheme in any case) of at most
    // 8 KiB without control characters, and not starting like an option.
    static bool IsAllowedTarget(const std::string& target);
};
