// Opens web pages and "mailto:" targets with the desktop's xdg-open, started
// without a shell and never waited for; it is reaped when it ends, so no
// zombie stays. Success means it started: its exit code says little.
#pragma once

#include "UrlOpener.h"

class CXdgUrlOpener : public IUrlOpener {
public:
    bool Open(const std::string& target) override;
};
