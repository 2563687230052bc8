#include "WebPages.h"

#include "TopScoreAddresses.h"
#include "UrlOpener.h"

std::string WebPageAddress(WebPage page, int playground)
{
    switch (page) {
    case WebPage::TableAll: return TablePageAddress(false, playground);
    case WebPage::TableToday: return TablePageAddress(true, playground);
    case WebPage::Home: break;
    }
    return HomePageAddress();
}

void OpenWebPage(WebPage page, int playground, IOnlineHost& host)
{
    host.ShowBusyCursor();
    OpenUrl(WebPageAddress(page, playground));
    host.ShowArrowCursor();
}
