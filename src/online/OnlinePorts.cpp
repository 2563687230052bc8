#include "HttpClientPort.h"
#include "UrlOpener.h"

namespace {
IHttpClient* g_http = nullptr;
IUrlOpener* g_opener = nullptr;
}  // namespace

void SetHttpClient(IHttpClient* client) { g_http = client; }
IHttpClient* GetHttpClient() { return g_http; }

void SetUrlOpener(IUrlOpener* opener) { g_opener = opener; }
IUrlOpener* GetUrlOpener() { return g_opener; }

bool OpenUrl(const std::string& target)
{
    return g_opener != nullptr && !target.empty() && g_opener->Open(target);
}

bool OpenUrl(const std::string& target, const std::function<void(bool)>& onExit)
{
    return g_opener != nullptr && !target.empty() && g_opener->OpenAndReport(target, onExit);
}
