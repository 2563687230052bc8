#include "UrlOpener.h"

bool OpenUrl(IUrlOpener* opener, const std::string& target)
{
    return opener != nullptr && !target.empty() && opener->Open(target);
}

bool OpenUrl(IUrlOpener* opener, const std::string& target, const std::function<void(bool)>& onExit)
{
    return opener != nullptr && !target.empty() && opener->OpenAndReport(target, onExit);
}
