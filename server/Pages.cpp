#include "Pages.h"

#include "HtmlText.h"
#include "UnwantedCharacters.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::string_view, 3> kSizeNames = {"malé", "standard", "velké"};

constexpr std::string_view kSiteTitle = "Glidex – tabulka nejlepších výsledků";

std::string FormatDate(std::time_t t, bool bWithTime)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[48];
    if (bWithTime)
        std::snprintf(text, sizeof text, "%d. %d. %d %d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900, local.tm_hour, local.tm_min);
    else
        std::snprintf(text, sizeof text, "%d. %d. %d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900);
    return text;
}

void AppendLink(std::string& html, std::string_view href, std::string_view text)
{
    html += "<a href=\"";
    AppendEscaped(html, href);
    html += "\">";
    AppendEscaped(html, text);
    html += "</a>";
}

void AppendNav(std::string& html)
{
    html += "<nav>";
    AppendLink(html, "/", "Úvod");
    for (int size = 0; size < 3; ++size) {
        AppendLink(html, TableAddress(size, false),
                   std::string("Celkově – ") + std::string(kSizeNames[size]));
        AppendLink(html, TableAddress(size, true),
                   std::string("Dnes – ") + std::string(kSizeNames[size]));
    }
    html += "</nav>\n";
}

// Entries stored before unwanted characters were refused may still hold
// them; they are left out here.
void AppendRow(std::string& html, const CTableRow& row, bool bHighlighted)
{
    html += bHighlighted ? "<tr class=\"me\"><td class=\"n\">" : "<tr><td class=\"n\">";
    html += std::to_string(row.nRank);
    html += ".</td><td>";
    const std::string name = WithoutUnwantedCharacters(row.strName);
    AppendEscaped(html, name.empty() ? kNoNamePlaceholder : std::string_view(name));
    html += "</td><td class=\"n\">";
    html += std::to_string(row.nScore);
    html += "</td><td class=\"n\">";
    html += std::to_string(row.nUsers);
    html += "</td><td>";
    AppendEscaped(html, WithoutUnwantedCharacters(row.strCity));
    html += "</td><td>";
    AppendEscaped(html, WithoutUnwantedCharacters(row.strCountry));
    html += "</td><td class=\"n\">";
    html += FormatDate(row.tCreated, true);
    html += "</td></tr>\n";
}

void AppendTableHead(std::string& html)
{
    html +=
        "<div class=\"scroll\"><table>\n<thead><tr><th>Pořadí</th><th>Přezdívka</th><th>Skóre</th>"
        "<th>Hráčů</th><th>Město</th><th>Země</th><th>Datum</th></tr></thead>\n<tbody>\n";
}

constexpr std::string_view kTableEnd = "</tbody>\n</table></div>\n";

// The player's entry when it lies below the rows.
void AppendOwnEntry(std::string& html, const CTableRow& entry)
{
    html += "<h2>Váš výsledek</h2>\n";
    AppendTableHead(html);
    AppendRow(html, entry, true);
    html += kTableEnd;
}

}  // namespace

std::string TableAddress(int nPlayground, bool bToday)
{
    return "/glidex/cz/topscore_cz.asp?section=1&playground=" + std::to_string(nPlayground) +
           (bToday ? "&today=1" : "&today=0");
}

std::string HomePage()
{
    std::string html = PageStart(kSiteTitle);
    html += "<h1>";
    AppendEscaped(html, kSiteTitle);
    html += "</h1>\n<p>Nejlepší výsledky hry Glidex, zvlášť pro každou velikost hřiště.</p>\n<ul "
            "class=\"sizes\">\n";
    for (int size = 0; size < 3; ++size) {
        html += "<li>Hřiště ";
        AppendEscaped(html, kSizeNames[size]);
        html += ": ";
        AppendLink(html, TableAddress(size, false), "celkové pořadí");
        html += ", ";
        AppendLink(html, TableAddress(size, true), "dnešní pořadí");
        html += "</li>\n";
    }
    html += "</ul>\n";
    html += PageEnd();
    return html;
}

std::string TablePage(const CTableRequest& request, const std::vector<CTableRow>& rows,
                      const std::optional<CTableRow>& highlighted, std::time_t now)
{
    std::string heading =
        request.bToday ? "Dnešní pořadí (" + FormatDate(now, false) + ")" : "Celkové pořadí";
    heading += " – hřiště ";
    heading += kSizeNames[request.nPlayground];

    std::string html = PageStart(heading + " – Glidex");
    html += "<h1>Glidex – nejlepší výsledky</h1>\n";
    AppendNav(html);
    html += "<h2>";
    AppendEscaped(html, heading);
    html += "</h2>\n";

    bool bShownInRows = false;
    if (rows.empty()) {
        html += "<p class=\"note\">Zatím tu není žádný výsledek.</p>\n";
    } else {
        AppendTableHead(html);
        for (const CTableRow& row : rows) {
            const bool bMine = highlighted && highlighted->nId == row.nId;
            bShownInRows = bShownInRows || bMine;
            AppendRow(html, row, bMine);
        }
        html += kTableEnd;
    }
    if (highlighted && !bShownInRows) {
        AppendOwnEntry(html, *highlighted);
    } else if (request.bHighlight && !highlighted) {
        html += "<p class=\"note\">Váš výsledek v této tabulce není.</p>\n";
    }
    html += PageEnd();
    return html;
}

std::string WithOwnEntry(std::string_view plainPage, const CTableRow& entry)
{
    std::string html(plainPage.substr(0, plainPage.size() - PageEnd().size()));
    AppendOwnEntry(html, entry);
    html += PageEnd();
    return html;
}

std::string SubmittedPage(int nPlayground)
{
    std::string html = PageStart("Výsledek zapsán – Glidex");
    html += "<h1>Výsledek byl zapsán</h1>\n<p>Děkujeme za hru. <!-- ";
    html += kReadyMarker;
    html += " --></p>\n<p>";
    AppendLink(html, TableAddress(nPlayground, true), "Dnešní pořadí");
    html += " · ";
    AppendLink(html, "/", "Úvod");
    html += "</p>\n";
    html += PageEnd();
    return html;
}

std::string ErrorPage(std::string_view heading, std::string_view message)
{
    std::string html = PageStart(std::string(heading) + " – Glidex");
    html += "<h1>";
    AppendEscaped(html, heading);
    html += "</h1>\n<p>";
    AppendEscaped(html, message);
    html += "</p>\n<p>";
    AppendLink(html, "/", "Zpět na úvod");
    html += "</p>\n";
    html += PageEnd();
    return html;
}
