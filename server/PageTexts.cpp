#include "PageTexts.h"

#include "TopScoreProtocol.h"

namespace {

constexpr CPageTexts kCzech = {
    .eLanguage = ELanguage::Czech,
    .strLangCode = protocol::kTablePages[0].strLangCode,
    .strLanguageName = "Česky",
    .strTablePath = protocol::kTablePages[0].strTablePath,
    .strHomePath = protocol::kTablePages[0].strHomePath,
    .strSiteTitle = "Glidex – tabulka nejlepších výsledků",
    .strSiteIntro = "Nejlepší výsledky hry Glidex, zvlášť pro každou velikost hřiště.",
    .strHomeSize = "Hřiště {}: ",
    .strHomeAllTime = "celkové pořadí",
    .strHomeToday = "dnešní pořadí",
    .eDateStyle = EDateStyle::Czech,
    .sizeNames = {"malé", "standard", "velké"},
    .strTableTitle = "Glidex – nejlepší výsledky",
    .strHome = "Úvod",
    .strAllTimeLink = "Celkově – {}",
    .strTodayLink = "Dnes – {}",
    .strAllTimeHeading = "Celkové pořadí",
    .strTodayHeading = "Dnešní pořadí ({})",
    .strSizeHeading = "{} – hřiště {}",
    .columns = {"Pořadí", "Přezdívka", "Skóre", "Hráčů", "Město", "Země", "Datum"},
    .strNoName = "(bez přezdívky)",
    .strEmptyTable = "Zatím tu není žádný výsledek.",
    .strOwnEntry = "Váš výsledek",
    .strOwnEntryMissing = "Váš výsledek v této tabulce není.",
    .strVerifiedTitle = "ověřeno záznamem hry",
    .strBackHome = "Zpět na úvod",
    .strBadQuery = "Chybný dotaz",
    .strBadSection = "Neznámá sekce (section).",
    .strBadPlayground = "Velikost hřiště (playground) musí být 0, 1 nebo 2.",
    .strBadToday = "Parametr today musí být 0 nebo 1.",
    .strBadScore = "Skóre (score) musí být celé číslo od 0 do {}.",
    .strServerError = "Chyba serveru",
    .strServerErrorMessage = "Databáze výsledků teď neodpovídá. Zkuste to prosím později.",
    .strBadMethod = "Nepovolená metoda",
    .strBadMethodMessage = "Tento server odpovídá jen na GET a HEAD.",
};

// Dates as ISO 8601: read alike wherever the reader is.
constexpr CPageTexts kEnglish = {
    .eLanguage = ELanguage::English,
    .strLangCode = protocol::kTablePages[1].strLangCode,
    .strLanguageName = "English",
    .strTablePath = protocol::kTablePages[1].strTablePath,
    .strHomePath = protocol::kTablePages[1].strHomePath,
    .strSiteTitle = "Glidex – TOP SCORE table",
    .strSiteIntro = "The best scores of the game Glidex, for each playground size apart.",
    .strHomeSize = "{} playground: ",
    .strHomeAllTime = "all-time TOP SCORE",
    .strHomeToday = "today's TOP SCORE",
    .eDateStyle = EDateStyle::Iso,
    .sizeNames = {"small", "standard", "large"},
    .strTableTitle = "Glidex – TOP SCORE",
    .strHome = "Home",
    .strAllTimeLink = "All-time – {}",
    .strTodayLink = "Today – {}",
    .strAllTimeHeading = "All-time TOP SCORE",
    .strTodayHeading = "Today's TOP SCORE ({})",
    .strSizeHeading = "{} – {} playground",
    .columns = {"Rank", "Nickname", "Score", "Players", "City", "Country", "Date"},
    .strNoName = "(no nickname)",
    .strEmptyTable = "No scores here yet.",
    .strOwnEntry = "Your score",
    .strOwnEntryMissing = "Your score is not in this table.",
    .strVerifiedTitle = "verified by a game replay",
    .strBackHome = "Back to the home page",
    .strBadQuery = "Bad request",
    .strBadSection = "Unknown section (section).",
    .strBadPlayground = "The playground size (playground) must be 0, 1 or 2.",
    .strBadToday = "The parameter today must be 0 or 1.",
    .strBadScore = "The score (score) must be a whole number from 0 to {}.",
    .strServerError = "Server error",
    .strServerErrorMessage =
        "The score database is not answering just now. Please try again later.",
    .strBadMethod = "Method not allowed",
    .strBadMethodMessage = "This server answers GET and HEAD only.",
};

}  // namespace

const CPageTexts& PageTexts(ELanguage language)
{
    return language == ELanguage::English ? kEnglish : kCzech;
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    const std::string_view* value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find("{}"); at != std::string_view::npos && value != values.end();
         at = pattern.find("{}", from)) {
        text += pattern.substr(from, at - from);
        text += *value++;
        from = at + 2;
    }
    text += pattern.substr(from);
    return text;
}
