/*
 * Builds each page by appending to one string: a public function starts with PageStart, adds texts
 * and links through the local helpers, and closes with PageEnd. Tables are made in three parts
 * that must come in order: AppendTableHead, then AppendRow for each entry, then kTableEnd.
 * Wording, paths and date style come from the CPageTexts passed in, except in SubmittedPage, which
 * is tied to Czech. WithOwnEntry relies on TablePage putting PageEnd last and on both adding the
 * player's entry through AppendOwnEntry.
 */
#include "Pages.h"

#include "HtmlText.h"
#include "UnwantedCharacters.h"

#include <cstdio>
#include <ctime>

namespace {

const CPageTexts& Czech() { return PageTexts(ELanguage::Czech); }

// Uses the time zone of the server process. With the time, 5 March 2024 9:07 gives "2024-03-05
// 09:07" in the Iso style and "5. 3. 2024 9:07" in the other form, which serves every style but
// Iso.
std::string FormatDate(std::time_t t, EDateStyle style, bool bWithTime)
{
    std::tm local{};
    localtime_r(&t, &local);
    // The tm fields count years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    const int nYear = local.tm_year + 1900;
    const int nMonth = local.tm_mon + 1;
    char text[48];
    if (style == EDateStyle::Iso && bWithTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", nYear, nMonth, local.tm_mday,
                      local.tm_hour, local.tm_min);
    else if (style == EDateStyle::Iso)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", nYear, nMonth, local.tm_mday);
    else if (bWithTime)
        std::snprintf(text, sizeof text, "%d. %d. %d %d:%02d", local.tm_mday, nMonth, nYear,
                      local.tm_hour, local.tm_min);
    else
        std::snprintf(text, sizeof text, "%d. %d. %d", local.tm_mday, nMonth, nYear);
    return text;
}

void AppendLink(std::string& html, std::string_view href, std::string_view text)
{
    html += "<a href=\"";
    // TableAddress returns its address with bare ampersands, so the address is escaped here;
    // callers pass it unescaped.
    AppendEscaped(html, href);
    html += "\">";
    AppendEscaped(html, text);
    html += "</a>";
}

// A link to `href` in the language of `other`.
void AppendLanguageLink(std::string& html, const CPageTexts& other, std::string_view href)
{
    html += "<a href=\"";
    AppendEscaped(html, href);
    html += "\" hreflang=\"";
    html += other.strLangCode;
    html += "\" lang=\"";
    html += other.strLangCode;
    html += "\">";
    AppendEscaped(html, other.strLanguageName);
    html += "</a>";
}

void AppendNav(std::string& html, const CPageTexts& texts, const CTableRequest& request)
{
    html += "<nav>";
    AppendLink(html, texts.strHomePath, texts.strHome);
    // The loop index is both the playground number in the address and the index of its name, so
    // sizeNames must keep the order of the playground numbers.
    for (int size = 0; size < 3; ++size) {
        AppendLink(html, TableAddress(texts, size, false),
                   Filled(texts.strAllTimeLink, {texts.sizeNames[size]}));
        AppendLink(html, TableAddress(texts, size, true),
                   Filled(texts.strTodayLink, {texts.sizeNames[size]}));
    }
    // The same table (never the named entry) in the other languages.
    for (const ELanguage language : kLanguages) {
        // The address is built from `other`, so its path belongs to the target language while
        // playground and day stay those of this request.
        const CPageTexts& other = PageTexts(language);
        if (language != texts.eLanguage)
            AppendLanguageLink(html, other,
                               TableAddress(other, request.nPlayground, request.bToday));
    }
    html += "</nav>\n";
}

// Entries stored before unwanted characters were refused may still hold
// them; they are left out here. An entry a replay proved is marked with a
// tick after its name.
void AppendRow(std::string& html, const CPageTexts& texts, const CTableRow& row, bool bHighlighted)
{
    // The class names combine: "me" for the highlighted entry, "verified" for a proven one, both
    // together, or no class.
    if (!row.bVerified)
        html += bHighlighted ? "<tr class=\"me\"><td class=\"n\">" : "<tr><td class=\"n\">";
    else
        html += bHighlighted ? "<tr class=\"me verified\"><td class=\"n\">"
                             : "<tr class=\"verified\"><td class=\"n\">";
    html += std::to_string(row.nRank);
    html += ".</td><td>";
    const std::string name = WithoutUnwantedCharacters(row.strName);
    // A stored name made up wholly of unwanted characters is empty by now, so it gets the same
    // substitute text as a missing name.
    AppendEscaped(html, name.empty() ? texts.strNoName : std::string_view(name));
    if (row.bVerified) {
        html += " <span title=\"";
        AppendEscaped(html, texts.strVerifiedTitle);
        html += "\">✓</span>";
    }
    html += "</td><td class=\"n\">";
    html += std::to_string(row.nScore);
    html += "</td><td class=\"n\">";
    html += std::to_string(row.nUsers);
    html += "</td><td>";
    AppendEscaped(html, WithoutUnwantedCharacters(row.strCity));
    html += "</td><td>";
    AppendEscaped(html, WithoutUnwantedCharacters(row.strCountry));
    html += "</td><td class=\"n\">";
    html += FormatDate(row.tCreated, texts.eDateStyle, true);
    html += "</td></tr>\n";
}

// Leaves the div, table and tbody open for the caller to close with kTableEnd. The column titles
// must follow the order of the cells in AppendRow: rank, name, score, users, city, country, date.
void AppendTableHead(std::string& html, const CPageTexts& texts)
{
    html += "<div class=\"scroll\"><table>\n<thead><tr>";
    for (const std::string_view column : texts.columns) {
        html += "<th>";
        AppendEscaped(html, column);
        html += "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
}

constexpr std::string_view kTableEnd = "</tbody>\n</table></div>\n";

// The player's entry when it lies below the rows.
void AppendOwnEntry(std::string& html, const CPageTexts& texts, const CTableRow& entry)
{
    html += "<h2>";
    AppendEscaped(html, texts.strOwnEntry);
    html += "</h2>\n";
    AppendTableHead(html, texts);
    // The rank shown is the entry's own nRank, not its position in this one-row table, so it may
    // read "57." below a list that ends at 50.
    AppendRow(html, texts, entry, true);
    html += kTableEnd;
}

}  // namespace

// Playground 2 for today gives the table path followed by "?section=1&playground=2&today=1". The
// ampersands are plain, so the result must be escaped before it goes into HTML.
std::string TableAddress(const CPageTexts& texts, int nPlayground, bool bToday)
{
    return std::string(texts.strTablePath) +
           "?section=1&playground=" + std::to_string(nPlayground) +
           (bToday ? "&today=1" : "&today=0");
}

std::string HomePage(const CPageTexts& texts)
{
    std::string html = PageStart(texts.strLangCode, texts.strSiteTitle);
    html += "<h1>";
    AppendEscaped(html, texts.strSiteTitle);
    html += "</h1>\n<p>";
    AppendEscaped(html, texts.strSiteIntro);
    html += "</p>\n<ul class=\"sizes\">\n";
    for (int size = 0; size < 3; ++size) {
        html += "<li>";
        AppendEscaped(html, Filled(texts.strHomeSize, {texts.sizeNames[size]}));
        AppendLink(html, TableAddress(texts, size, false), texts.strHomeAllTime);
        html += ", ";
        AppendLink(html, TableAddress(texts, size, true), texts.strHomeToday);
        html += "</li>\n";
    }
    html += "</ul>\n";
    // The home page in the other languages.
    html += "<p>";
    for (const ELanguage language : kLanguages)
        if (language != texts.eLanguage)
            AppendLanguageLink(html, PageTexts(language), PageTexts(language).strHomePath);
    html += "</p>\n";
    html += PageEnd();
    return html;
}

std::string TablePage(const CPageTexts& texts, const CTableRequest& request,
                      const std::vector<CTableRow>& rows,
                      const std::optional<CTableRow>& highlighted, std::time_t now)
{
    // Filled in two steps: for today's table the date first goes into strTodayHeading, then that
    // text and the size name go into strSizeHeading. `now` matters only for today's table.
    // nPlayground indexes sizeNames directly, so it must already be in range.
    const std::string heading = Filled(
        texts.strSizeHeading,
        {request.bToday ? Filled(texts.strTodayHeading, {FormatDate(now, texts.eDateStyle, false)})
                        : std::string(texts.strAllTimeHeading),
         texts.sizeNames[request.nPlayground]});

    std::string html = PageStart(texts.strLangCode, heading + " – Glidex");
    html += "<h1>";
    AppendEscaped(html, texts.strTableTitle);
    html += "</h1>\n";
    AppendNav(html, texts, request);
    html += "<h2>";
    AppendEscaped(html, heading);
    html += "</h2>\n";

    // Tells after the loop whether the player's entry was among the rows, so that it is not shown
    // a second time below them.
    bool bShownInRows = false;
    if (rows.empty()) {
        html += "<p class=\"note\">";
        AppendEscaped(html, texts.strEmptyTable);
        html += "</p>\n";
    } else {
        AppendTableHead(html, texts);
        for (const CTableRow& row : rows) {
            // Compared by id, since two entries may share the same name and score.
            const bool bMine = highlighted && highlighted->nId == row.nId;
            bShownInRows = bShownInRows || bMine;
            AppendRow(html, texts, row, bMine);
        }
        html += kTableEnd;
    }
    // A found entry outside the rows gets its own table, even when the rows are empty. One that
    // was asked for but not found gets a note. One already highlighted in the rows, or never asked
    // for, adds nothing.
    if (highlighted && !bShownInRows) {
        AppendOwnEntry(html, texts, *highlighted);
    } else if (request.bHighlight && !highlighted) {
        html += "<p class=\"note\">";
        AppendEscaped(html, texts.strOwnEntryMissing);
        html += "</p>\n";
    }
    html += PageEnd();
    return html;
}

std::string WithOwnEntry(const CPageTexts& texts, std::string_view plainPage,
                         const CTableRow& entry)
{
    // The closing part is cut off by length, not searched for, so plainPage must end with exactly
    // what PageEnd() returns. It must also come from a request without bHighlight, or the note
    // about a missing entry would stay above the entry added here.
    std::string html(plainPage.substr(0, plainPage.size() - PageEnd().size()));
    AppendOwnEntry(html, texts, entry);
    html += PageEnd();
    return html;
}

std::string SubmittedPage(int nPlayground)
{
    std::string html = PageStart(Czech().strLangCode, "Výsledek zapsán – Glidex");
    html += "<h1>Výsledek byl zapsán</h1>\n<p>Děkujeme za hru. <!-- ";
    // Inside an HTML comment the marker stays in the response text but is not displayed by a
    // browser. It is appended as it is, so that it can be found byte for byte.
    html += kReadyMarker;
    html += " --></p>\n<p>";
    AppendLink(html, TableAddress(Czech(), nPlayground, true), "Dnešní pořadí");
    html += " · ";
    AppendLink(html, "/", "Úvod");
    html += "</p>\n";
    html += PageEnd();
    return html;
}

std::string ErrorPage(const CPageTexts& texts, std::string_view heading, std::string_view message)
{
    // The heading serves as both the document title and the h1.
    std::string html = PageStart(texts.strLangCode, std::string(heading) + " – Glidex");
    html += "<h1>";
    AppendEscaped(html, heading);
    html += "</h1>\n<p>";
    AppendEscaped(html, message);
    html += "</p>\n<p>";
    AppendLink(html, texts.strHomePath, texts.strBackHome);
    html += "</p>\n";
    html += PageEnd();
    return html;
}
