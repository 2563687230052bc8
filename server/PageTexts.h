// The words of the home and table pages, one table per language: the same
// rendering code writes the Czech home page at / and its tables under
// /glidex/cz/, the English home page at /en/ and its tables under
// /glidex/en/. The submission and unknown paths are Czech only.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

enum class ELanguage { Czech, English };

// How dates and times are written.
enum class EDateStyle {
    Czech,  // 16. 12. 2026, 16. 12. 2026 9:05
    Iso,    // 2026-12-16, 2026-12-16 09:05
};

inline constexpr std::array<ELanguage, 2> kLanguages = {ELanguage::Czech, ELanguage::English};

// "{}" in a text stands for a value filled in (Filled below).
struct CPageTexts {
    ELanguage eLanguage;
    std::string_view strLangCode;  // <html lang>, hreflang
    // What a link from the other language's page to this one says.
    std::string_view strLanguageName;
    std::string_view strTablePath;
    std::string_view strHomePath;  // the home page in this language

    // The home page: its title, what the site holds, and a line per
    // playground size ({}: size name) with its two tables.
    std::string_view strSiteTitle;
    std::string_view strSiteIntro;
    std::string_view strHomeSize;
    std::string_view strHomeAllTime;
    std::string_view strHomeToday;

    EDateStyle eDateStyle;

    std::array<std::string_view, 3> sizeNames;  // by playground
    std::string_view strTableTitle;             // the table pages' <h1>
    std::string_view strHome;
    std::string_view strAllTimeLink;  // {}: size name
    std::string_view strTodayLink;    // {}: size name
    std::string_view strAllTimeHeading;
    std::string_view strTodayHeading;  // {}: date
    std::string_view strSizeHeading;   // {}: the heading above, {}: size name
    std::array<std::string_view, 7> columns;
    std::string_view strNoName;  // shown for an empty nickname
    std::string_view strEmptyTable;
    std::string_view strOwnEntry;
    std::string_view strOwnEntryMissing;
    std::string_view strVerifiedTitle;  // the tooltip of a verified entry's tick

    std::string_view strBackHome;  // on error pages
    std::string_view strBadQuery;
    std::string_view strBadSection;
    std::string_view strBadPlayground;
    std::string_view strBadToday;
    std::string_view strBadScore;  // {}: the highest score
    std::string_view strServerError;
    std::string_view strServerErrorMessage;
    std::string_view strBadMethod;
    std::string_view strBadMethodMessage;
};

const CPageTexts& PageTexts(ELanguage language);

// The pattern with each "{}" replaced by the next of the values; a "{}"
// without a value is left as it is.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);
