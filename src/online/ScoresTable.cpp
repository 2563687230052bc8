#include "ScoresTable.h"

#include "TopScoreAddresses.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The text member `key` of `object`; empty when it is missing or no text.
std::string TextOf(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool NumberOf(const json& object, const char* key, long long& value)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return false;
    value = found->get<long long>();
    return true;
}

}  // namespace

bool ReadScoresJson(const std::string& body, ScoresTable& table, std::string& error)
{
    const json document = json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the reply is no JSON object";
        return false;
    }
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_array()) {
        error = "the reply has no entries";
        return false;
    }
    ScoresTable read;
    long long playground = 1;
    NumberOf(document, "playground", playground);
    read.nPlayground = static_cast<int>(playground);
    const auto today = document.find("today");
    read.bToday = today != document.end() && today->is_boolean() && today->get<bool>();
    for (const json& entry : *entries) {
        if (!entry.is_object())
            continue;
        ScoreRow row;
        long long players = 1;
        if (!NumberOf(entry, "rank", row.nRank) || !NumberOf(entry, "score", row.nScore))
            continue;
        NumberOf(entry, "players", players);
        row.nPlayers = static_cast<int>(players);
        row.strName = TextOf(entry, "name");
        row.strCity = TextOf(entry, "city");
        row.strCountry = TextOf(entry, "country");
        row.strTime = TextOf(entry, "time");
        const auto verified = entry.find("verified");
        row.bVerified = verified != entry.end() && verified->is_boolean() && verified->get<bool>();
        read.rows.push_back(std::move(row));
    }
    table = std::move(read);
    return true;
}

ScoresReply FetchScores(IHttpClient& client, const OnlineSettings& online, bool today,
                        int playground)
{
    ScoresReply result;
    const HttpReply reply =
        client.GetUpTo(ScoresApiAddress(today, playground, kScoresLimit, online), 1 << 20);
    if (!reply.bOpened || !reply.bReadOk) {
        result.strError = "the table could not be reached";
        return result;
    }
    if (reply.nStatus != 200) {
        result.strError = "the table answered " + std::to_string(reply.nStatus);
        return result;
    }
    result.bOk = ReadScoresJson(reply.body, result.table, result.strError);
    return result;
}
