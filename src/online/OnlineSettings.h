// Where the game's online side points: the top-score table the scores go to
// and its pages come from, the home page, and the contact address of the
// About box. A club sets its own table here; the defaults are the local table
// that ./run starts.
#pragma once

#include "StringTable.h"

#include <string>

struct OnlineSettings {
    std::string strTopScoreAddress = res::DefaultTableAddress();
    std::string strHomePageAddress = res::DefaultTableAddress();
    std::string strContactEMail = res::kDefaultContactMail;
    // How long the score's request may wait for the table: to connect, and
    // in all, reply included.
    int nConnectTimeoutMs = 5000;
    int nRequestTimeoutMs = 15000;
};

// The home page as the link field and the browser get it. The table's own
// site is in the player's language, as its tables are.
inline std::string HomePageAddress(const OnlineSettings& online)
{
    if (res::TableSite(online.strHomePageAddress) == res::TableSite(online.strTopScoreAddress))
        return res::TableSite(online.strHomePageAddress) + res::HomePathInPlayersLanguage();
    return res::PageOf(online.strHomePageAddress);
}
