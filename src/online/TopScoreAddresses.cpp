#include "TopScoreAddresses.h"

#include "QueryText.h"
#include "StringTable.h"

std::string SubmissionQuery(const CPlayerInfo& info, const GameSettings& settings)
{
    static const std::string query = "?name=%s&score=%d&realname=%s&email=%s&date=%s&country=%s&"
                                     "city=%s&playground=%d&usersnr=%d";
    return res::FillPlaceholders(
        query,
        {EscapeQueryValue(info.name), std::to_string(info.score), EscapeQueryValue(info.realName),
         EscapeQueryValue(info.eMail), EscapeQueryValue(info.dateOfBirth),
         EscapeQueryValue(info.country), EscapeQueryValue(info.city),
         std::to_string(settings.nPlaygroundSize), std::to_string(settings.nNumberOfUsers)});
}

std::string SubmitPageAddress(const OnlineSettings& online)
{
    return res::TableSite(online.strTopScoreAddress) + res::kSubmitPath;
}

std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings,
                              const OnlineSettings& online)
{
    return SpacesEscaped(res::FillPlaceholders(
        res::TableSite(online.strTopScoreAddress) + res::Translate(res::kTableTodayEntryPath),
        {std::to_string(settings.nPlaygroundSize), EscapeQueryValue(info.name),
         std::to_string(info.score), EscapeQueryValue(info.eMail)}));
}

namespace {

bool AllOf(const std::string& text, std::size_t most, const char* allowed)
{
    return !text.empty() && text.size() <= most &&
           text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

std::string VerifyAddress(const std::string& entryId, const std::string& token,
                          const OnlineSettings& online)
{
    if (!AllOf(entryId, 18, "0123456789") || !AllOf(token, 128, "0123456789abcdef"))
        return {};
    return res::TableSite(online.strTopScoreAddress) + "/glidex/verify?id=" + entryId +
           "&token=" + token;
}

std::string ScoresApiAddress(bool today, int playground, int limit, const OnlineSettings& online)
{
    return res::TableSite(online.strTopScoreAddress) +
           "/glidex/api/scores?playground=" + std::to_string(playground) +
           "&today=" + (today ? "1" : "0") + "&limit=" + std::to_string(limit);
}

std::string TablePageAddress(bool today, int playground, const OnlineSettings& online)
{
    return res::FillPlaceholders(
        res::TableSite(online.strTopScoreAddress) +
            res::Translate(today ? res::kTableTodayPath : res::kTableAllPath),
        {std::to_string(playground)});
}
