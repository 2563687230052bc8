/*
 * Builds the table's addresses and queries from the shared constants and picks the pages for a
 * language. Both page queries go through Query, which escapes nothing and keeps fields with empty
 * values.
 */
#include "TopScoreProtocol.h"

namespace protocol {

std::string DefaultListenAddress()
{
    return std::string(kDefaultHost) + ":" + std::to_string(kDefaultPort);
}

std::string DefaultTableAddress() { return "http://" + DefaultListenAddress() + "/"; }

const CTablePages& TablePagesFor(std::string_view language)
{
    // The language itself, without its country ("en_GB" is "en").
    const std::string_view code = language.substr(0, language.find_first_of("_-.@"));
    // The match is exact and minds case: "en_GB" was cut to "en" and matches, while "EN" falls
    // through to the first entry. A language without a separator is compared whole, because substr
    // takes npos as "to the end".
    for (const CTablePages& pages : kTablePages)
        if (code == pages.strLangCode)
            return pages;
    return kTablePages.front();
}

std::string Query(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string query;
    for (const auto& [key, value] : fields) {
        // The query is empty only before the first field, so that one gets '?' and the later ones
        // '&'. An empty list gives an empty string.
        query += query.empty() ? '?' : '&';
        query += key;
        query += '=';
        query += value;
    }
    return query;
}

std::string TablePageQuery(std::string_view playground, bool bToday)
{
    return Query({{field::kSection, kTableSection},
                  {field::kPlayground, playground},
                  {field::kToday, bToday ? "1" : "0"}});
}

std::string TableEntryQuery(std::string_view playground, std::string_view name,
                            std::string_view score, std::string_view email)
{
    return Query({{field::kSection, kTableSection},
                  {field::kPlayground, playground},
                  {field::kToday, "1"},
                  {field::kName, name},
                  {field::kScore, score},
                  {field::kEmail, email}});
}

}  // namespace protocol
