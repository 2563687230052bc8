#include "WebPages.h"

#include "TopScoreAddresses.h"
#include "UrlOpener.h"

std::string WebPageAddress(WebPage page, int playground, const OnlineSettings& online)
{
    switch (page) {
    case WebPage::TableAll: return TablePageAddress(false, playground, online);
    case WebPage::TableToday: return TablePageAddress(true, playground, online);
    case WebPage::Home: break;
    }
    return HomePageAddress(online);
}

void OpenWebPage(WebPage page, int playground, IOnlineHost& host)
{
    host.ShowBusyCursor();
    OpenUrl(host.UrlOpener(), WebPageAddress(page, playground, host.Online()));
    host.ShowArrowCursor();
}
