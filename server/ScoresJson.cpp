/*
 * Turns table rows, in the order given, into one compact JSON object that starts with the
 * request's playground and today flag, and writes each row's time in UTC.
 */
#include "ScoresJson.h"

#include "UnwantedCharacters.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace {
// Keeps the members in the order they are written, as the answer shows them.
using Json = nlohmann::ordered_json;
}  // namespace

std::string UtcTimestamp(std::time_t t)
{
    // gmtime_r fills this local struct, so threads formatting times at once share no buffer.
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ScoresJson(const CScoresRequest& request, const std::vector<CTableRow>& rows)
{
    Json entries = Json::array();
    for (const CTableRow& row : rows) {
        entries.push_back({
            {"rank", row.nRank},
            {"name", WithoutUnwantedCharacters(row.strName)},
            {"score", row.nScore},
            {"players", row.nUsers},
            {"city", WithoutUnwantedCharacters(row.strCity)},
            {"country", WithoutUnwantedCharacters(row.strCountry)},
            {"time", UtcTimestamp(row.tCreated)},
            {"verified", row.bVerified},
        });
    }
    const Json answer = {
        {"playground", request.nPlayground},
        {"today", request.bToday},
        {"entries", std::move(entries)},
    };
    // The replace handler matters here: with the default one, dump throws on a text that is not
    // valid UTF-8.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}
