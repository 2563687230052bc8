// The three page commands: the home page and the overall and today's table
// of the current playground size, opened in the browser.
#pragma once

#include "OnlineHost.h"

enum class WebPage { Home, TableAll, TableToday };

// The address the command opens for this playground size.
std::string WebPageAddress(WebPage page, int playground, const OnlineSettings& online);
// Busy cursor, the page handed to the host's browser, arrow cursor.
void OpenWebPage(WebPage page, int playground, IOnlineHost& host);
