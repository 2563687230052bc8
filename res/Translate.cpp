#include "Translate.h"

#include <libintl.h>

#include <string_view>

namespace res {

const char* Translate(const char* czech)
{
    // The empty text is the catalog's header, never a text of the game.
    if (czech == nullptr || *czech == '\0')
        return "";
    return dgettext(kTextDomain, czech);
}

std::string CatalogLanguage()
{
    // The catalog's header is the translation of the empty text: lines of
    // "Field: value"; without a catalog it is the empty text itself.
    const std::string_view header = dgettext(kTextDomain, "");
    constexpr std::string_view kField = "Language:";
    for (std::size_t line = 0; line < header.size();) {
        std::size_t end = header.find('\n', line);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view text = header.substr(line, end - line);
        if (text.starts_with(kField)) {
            text.remove_prefix(kField.size());
            const std::size_t first = text.find_first_not_of(' ');
            return first == std::string_view::npos ? std::string()
                                                   : std::string(text.substr(first));
        }
        line = end + 1;
    }
    return {};
}

}  // namespace res
