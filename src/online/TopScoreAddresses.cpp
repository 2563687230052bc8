#include "TopScoreAddresses.h"

#include "QueryText.h"
#include "StringTable.h"

std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 'd' || pattern[i + 1] == 's');
        if (placeholder && next < values.size()) {
            result += values[next++];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::string SubmissionQuery(const CPlayerInfo& info, const GameSettings& settings)
{
    static const std::string query = "?name=%s&score=%d&realname=%s&email=%s&date=%s&country=%s&"
                                     "city=%s&playground=%d&usersnr=%d";
    return FillPlaceholders(query,
                            {EscapeQueryValue(info.name), std::to_string(info.score),
                             EscapeQueryValue(info.realName), EscapeQueryValue(info.eMail),
                             EscapeQueryValue(info.dateOfBirth), EscapeQueryValue(info.country),
                             EscapeQueryValue(info.city), std::to_string(settings.nPlaygroundSize),
                             std::to_string(settings.nNumberOfUsers)});
}

std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings)
{
    return SpacesEscaped(
        FillPlaceholders(res::LoadString(res::IDS_TOPSCORE_TODAY_ENTRY),
                         {std::to_string(settings.nPlaygroundSize), EscapeQueryValue(info.name),
                          std::to_string(info.score), EscapeQueryValue(info.eMail)}));
}

std::string TablePageAddress(bool today, int playground)
{
    return FillPlaceholders(
        res::LoadString(today ? res::IDS_TOPSCORE_TODAY : res::IDS_TOPSCORE_ALL),
        {std::to_string(playground)});
}

std::string HomePageAddress() { return res::LoadString(res::IDS_HOMEPAGE); }
