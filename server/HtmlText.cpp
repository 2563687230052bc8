#include "HtmlText.h"

namespace {

// A little CSS for phones and desktops alike; no external resources.
constexpr std::string_view kStyle =
    "body{font-family:system-ui,sans-serif;margin:0;background:#f4f7f4;color:#1b1b1b}"
    "main{max-width:60rem;margin:0 auto;padding:1rem}"
    "h1{font-size:1.5rem;color:#006622}h2{font-size:1.15rem}"
    "a{color:#005a9e}nav a{display:inline-block;margin:0 .8rem .4rem 0}"
    ".scroll{overflow-x:auto}"
    "table{border-collapse:collapse;width:100%;background:#fff}"
    "th,td{padding:.35rem .5rem;border-bottom:1px solid #ddd;text-align:left}"
    "th{background:#009933;color:#fff;overflow-wrap:anywhere}"
    // One line per cell: a long text ends in an ellipsis, and whatever a
    // text draws above or below its line is cut off at the cell's edge
    // rather than over the rows around it.
    "td{line-height:1.4;max-width:12rem;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}"
    "td.n{text-align:right}"
    "tr.me td{background:#ffe680;font-weight:bold}"
    ".note{color:#555}ul.sizes{padding-left:1.2rem}ul.sizes li{margin:.4rem 0}"
    // A phone: each row a grid of two lines as wide as the screen. The
    // rank, the name and the score on the first, the name wrapping between
    // its words only; the city and the date small on the second, under the
    // name; the number of players and the country left out. The header
    // names the first line's cells.
    "@media (max-width:600px){"
    "main{padding:.6rem}h1{font-size:1.3rem}h2{font-size:1.05rem}"
    "nav a{margin:0 .7rem .3rem 0}"
    "table,thead,tbody{display:block}"
    "tr{display:grid;grid-template-columns:3.4rem minmax(0,1fr) auto auto;"
    "align-items:baseline;border-bottom:1px solid #ddd}"
    "thead tr{background:#009933}tr.me{background:#ffe680}"
    "th,td{border-bottom:0;padding:.3rem .35rem;max-width:none}"
    "th{font-size:.85rem;white-space:nowrap;overflow-wrap:normal}"
    "tr>:nth-child(2){grid-column:2/4;white-space:normal}"
    "tr>:nth-child(3){grid-column:4}"
    "th:nth-child(n+4),td:nth-child(4),td:nth-child(6){display:none}"
    "td:nth-child(n+5){grid-row:2;padding-top:0;font-size:.8rem;color:#555}"
    "td:nth-child(5){grid-column:2}td:nth-child(7){grid-column:3/5;text-align:right}"
    "}";

}  // namespace

void AppendEscaped(std::string& html, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: html += c;
        }
    }
}

std::string HtmlEscape(std::string_view text)
{
    std::string html;
    html.reserve(text.size());
    AppendEscaped(html, text);
    return html;
}

std::string PageStart(std::string_view langCode, std::string_view title)
{
    std::string html;
    html.reserve(16384);
    html += "<!DOCTYPE html>\n<html lang=\"";
    AppendEscaped(html, langCode);
    html += "\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    AppendEscaped(html, title);
    html += "</title>\n<style>";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<main>\n";
    return html;
}

std::string_view PageEnd() { return "</main>\n</body>\n</html>\n"; }
