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

std::string SubmitPageAddress(const OnlineSettings& online)
{
    return res::TableSite(online.strTopScoreAddress) + res::kSubmitPath;
}

std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings,
                              const OnlineSettings& online)
{
    return SpacesEscaped(FillPlaceholders(
        res::TableSite(online.strTopScoreAddress) + res::Translate(res::kTableTodayEntryPath),
        {std::to_string(settings.nPlaygroundSize), EscapeQueryValue(info.name),
         std::to_string(info.score), EscapeQueryValue(info.eMail)}));
}

std::string TablePageAddress(bool today, int playground, const OnlineSettings& online)
{
    return FillPlaceholders(res::TableSite(online.strTopScoreAddress) +
                                res::Translate(today ? res::kTableTodayPath : res::kTableAllPath),
                            {std::to_string(playground)});
}
