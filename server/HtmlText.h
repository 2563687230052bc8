// Building blocks of the HTML pages: escaping and the common frame.
#pragma once

#include <string>
#include <string_view>

// Appends the text with &, <, >, " and ' written as character references.
void AppendEscaped(std::string& html, std::string_view text);
std::string HtmlEscape(std::string_view text);

// The start of a page in this language ("cs", "en"), up to and including the
// opening of <main>; the title is escaped. PageEnd closes what PageStart
// opened.
std::string PageStart(std::string_view langCode, std::string_view title);
std::string_view PageEnd();
