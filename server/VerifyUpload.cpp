#include "VerifyUpload.h"

#include "EntryToken.h"
#include "Replay.h"

static_assert(kMaxUploadBytes <= kMaxReplayBytes, "an upload the replay reader refuses unread");

namespace {

bool ParseId(const std::string* text, std::int64_t& nId)
{
    if (text == nullptr || text->empty() || text->size() > 18 || (*text)[0] == '0')
        return false;
    std::int64_t value = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    nId = value;
    return true;
}

}  // namespace

bool ParseVerifyQuery(const CQueryString& query, std::int64_t& nId, std::string& strToken)
{
    const std::string* token = query.Find("token");
    if (!ParseId(query.Find("id"), nId) || token == nullptr || !IsEntryToken(*token))
        return false;
    strToken = *token;
    return true;
}

bool ParseEntryId(const CQueryString& query, std::int64_t& nId)
{
    return ParseId(query.Find("id"), nId);
}

EReplayVerdict CheckReplay(std::string_view bytes, const CVerifyTarget& target,
                           std::string& strReason)
{
    Replay replay;
    if (bytes.size() > kMaxUploadBytes) {
        strReason = "the replay is too large";
        return EReplayVerdict::NoReplay;
    }
    if (!ReadReplay(bytes, replay, strReason))
        return EReplayVerdict::NoReplay;
    // The cheap comparisons first: a replay of another game is never run.
    if (replay.settings.nPlaygroundSize != target.nPlayground) {
        strReason = "the replay is of another playground size";
        return EReplayVerdict::Mismatch;
    }
    if (replay.settings.nNumberOfUsers != target.nUsers) {
        strReason = "the replay has another number of players";
        return EReplayVerdict::Mismatch;
    }
    int nPersons = 0;
    int nPerson = 0;
    for (int player = 0; player < replay.settings.nNumberOfUsers; ++player) {
        if (replay.types[static_cast<std::size_t>(player)] == PersonPlayer) {
            ++nPersons;
            nPerson = player;
        }
    }
    if (nPersons != 1) {
        strReason = "the replay must have exactly one person among its players";
        return EReplayVerdict::Mismatch;
    }
    ReplayResult result;
    if (!RunReplay(replay, result, strReason))
        return EReplayVerdict::Mismatch;
    if (static_cast<std::size_t>(nPerson) >= result.scores.size() ||
        result.scores[static_cast<std::size_t>(nPerson)] != target.nScore) {
        strReason = "the replay's score is not the entry's";
        return EReplayVerdict::Mismatch;
    }
    strReason.clear();
    return EReplayVerdict::Proven;
}
