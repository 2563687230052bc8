// Hands a web address or a "mailto:" target to the desktop's browser or mail
// program. The application installs the real opener at start.
#pragma once

#include <string>

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the opening program was started; it is never waited for.
    virtual bool Open(const std::string& target) = 0;
};

void SetUrlOpener(IUrlOpener* opener);
IUrlOpener* GetUrlOpener();

// Opens `target` through the installed opener; false without one or without a target.
bool OpenUrl(const std::string& target);
