#include "TopScoreAddresses.h"

#include "QueryText.h"
#include "StringTable.h"
#include "TopScoreProtocol.h"

std::string SubmissionQuery(const CPlayerInfo& info, const GameSettings& settings)
{
    namespace field = protocol::field;
    return protocol::Query({{field::kName, EscapeQueryValue(info.name)},
                            {field::kScore, std::to_string(info.score)},
                            {field::kRealName, EscapeQueryValue(info.realName)},
                            {field::kEmail, EscapeQueryValue(info.eMail)},
                            {field::kBirthDate, EscapeQueryValue(info.dateOfBirth)},
                            {field::kCountry, EscapeQueryValue(info.country)},
                            {field::kCity, EscapeQueryValue(info.city)},
                            {field::kPlayground, std::to_string(settings.nPlaygroundSize)},
                            {field::kUsers, std::to_string(settings.nNumberOfUsers)}});
}

std::string SubmitPageAddress(const OnlineSettings& online)
{
    return res::TableSite(online.strTopScoreAddress) + std::string(protocol::kSubmitPath);
}

std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings,
                              const OnlineSettings& online)
{
    return SpacesEscaped(res::TableSite(online.strTopScoreAddress) +
                         std::string(res::TablePagesInPlayersLanguage().strTablePath) +
                         protocol::TableEntryQuery(
                             std::to_string(settings.nPlaygroundSize), EscapeQueryValue(info.name),
                             std::to_string(info.score), EscapeQueryValue(info.eMail)));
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
    return res::TableSite(online.strTopScoreAddress) + std::string(protocol::kVerifyPath) +
           protocol::Query({{protocol::field::kId, entryId}, {protocol::field::kToken, token}});
}

std::string ScoresApiAddress(bool today, int playground, int limit, const OnlineSettings& online)
{
    namespace field = protocol::field;
    return res::TableSite(online.strTopScoreAddress) + std::string(protocol::kScoresPath) +
           protocol::Query({{field::kPlayground, std::to_string(playground)},
                            {field::kToday, today ? "1" : "0"},
                            {field::kLimit, std::to_string(limit)}});
}

std::string TablePageAddress(bool today, int playground, const OnlineSettings& online)
{
    return res::TableSite(online.strTopScoreAddress) +
           std::string(res::TablePagesInPlayersLanguage().strTablePath) +
           protocol::TablePageQuery(std::to_string(playground), today);
}
