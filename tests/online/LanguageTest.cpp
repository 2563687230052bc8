// The game's texts, and the table pages and the table's home page it opens,
// follow the player's language. Each case sets the language up in a child process of its own, as
// the program does at start, so that the other tests keep the source texts.
#include "Language.h"
#include "StringTable.h"
#include "TopScoreAddresses.h"
#include "Translate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct LanguageCase {
    const char* what;
    const char* language;  // LANGUAGE, or null for none
    const char* lang;      // LANG, or null for none
    const char* gameOver;
    const char* tablePath;  // what today's table's address holds
    const char* homePath;   // the table's home page below its site
};

const LanguageCase kCases[] = {
    {"English", "en", nullptr, "GAME OVER! Player no. 2", "/glidex/en/topscore_en.asp?", "/en/"},
    {"English from LANG without that locale", nullptr, "en_GB.UTF-8", "GAME OVER! Player no. 2",
     "/glidex/en/topscore_en.asp?", "/en/"},
    {"Czech", "cs", nullptr, "KONEC HRY! Hráč č.: 2", "/glidex/cz/topscore_cz.asp?", "/"},
    {"the C locale", nullptr, "C", "KONEC HRY! Hráč č.: 2", "/glidex/cz/topscore_cz.asp?", "/"},
    {"a language without a catalog", "de", nullptr, "KONEC HRY! Hráč č.: 2",
     "/glidex/cz/topscore_cz.asp?", "/"},
};

// In the child: 0 when the texts are as `c` says, else a report and 1.
int CheckInChild(const LanguageCase& c)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(name);
    if (c.language)
        setenv("LANGUAGE", c.language, 1);
    if (c.lang)
        setenv("LANG", c.lang, 1);
    SetUpLanguage(GLIDEX_BUILD_LOCALEDIR);
    const std::string gameOver = res::FormatString(res::IDS_GAME_OVER, 2);
    OnlineSettings online;
    const std::string table = TablePageAddress(true, 1, online);
    const std::string home = HomePageAddress(online);
    const bool ok = gameOver == c.gameOver && table.find(c.tablePath) != std::string::npos &&
                    table.rfind(res::TableSite(online.strTopScoreAddress), 0) == 0 &&
                    home == res::TableSite(online.strTopScoreAddress) + c.homePath;
    if (!ok)
        std::fprintf(stderr, "got \"%s\", %s and %s\n", gameOver.c_str(), table.c_str(),
                     home.c_str());
    return ok ? 0 : 1;
}

TEST(LanguageTest, TextsAndTablePagesFollowTheDesktopsLanguage)
{
    for (const LanguageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(std::exit(CheckInChild(c)), testing::ExitedWithCode(0), "");
    }
}

TEST(LanguageTest, DesktopLanguageIsTheFirstOfTheVariablesSet)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"en_GB:en", "cs_CZ.UTF-8", "cs_CZ.UTF-8", "en_GB"},
        {nullptr, "cs_CZ.UTF-8@euro", "en_US.UTF-8", "cs_CZ"},
        {nullptr, nullptr, "en_US.UTF-8", "en_US"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
                    unsetenv(name);
                if (c.language)
                    setenv("LANGUAGE", c.language, 1);
                if (c.lcAll)
                    setenv("LC_ALL", c.lcAll, 1);
                if (c.lang)
                    setenv("LANG", c.lang, 1);
                std::exit(DesktopLanguage() == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << (c.expected[0] ? c.expected : "(none)");
    }
}

}  // namespace
