/*
 * Decides whether an uploaded replay proves a stored entry. The query parsers supply the entry id
 * and token with which the caller looks the entry up; CheckReplay then reads the bytes, compares
 * what can be compared without playing, and plays the game last. On a proof it can also hand back
 * the game stripped of personal settings, for recognising the same game again.
 */
#include "VerifyUpload.h"

#include "EntryToken.h"
#include "Replay.h"
#include "TextDecoding.h"
#include "TopScoreProtocol.h"

static_assert(kMaxUploadBytes <= kMaxReplayBytes, "an upload the replay reader refuses unread");

namespace {

bool ParseId(const std::string* text, std::int64_t& nId)
{
    // At most 18 digits keeps the sum below 10^18, which fits a signed 64-bit integer without an
    // overflow check. Refusing a leading zero rules out id 0 and gives every id one spelling: "7"
    // passes, "07" does not.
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
    const std::string* token = query.Find(protocol::field::kToken);
    // nId may already be set when the token turns out bad, so callers must use neither output
    // after false.
    if (!ParseId(query.Find(protocol::field::kId), nId) || token == nullptr ||
        !IsEntryToken(*token))
        return false;
    strToken = *token;
    return true;
}

bool ParseEntryId(const CQueryString& query, std::int64_t& nId)
{
    return ParseId(query.Find(protocol::field::kId), nId);
}

std::string StoredName(std::string_view name)
{
    // The game percent-encodes every byte it does not send as it is; sent
    // all encoded, the bytes decode the same.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string sent;
    sent.reserve(name.size() * 3);
    // A byte 0xE1 becomes "%E1"; alone it is not valid UTF-8, so it is decoded as Windows-1250 and
    // comes out as C3 A1, as it would in a submission.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        sent += '%';
        sent += kHex[byte >> 4];
        sent += kHex[byte & 0x0F];
    }
    return DecodeQueryValue(sent);
}

EReplayVerdict CheckReplay(std::string_view bytes, const CVerifyTarget& target,
                           std::string& strReason, CProvenGame* pProven)
{
    auto mismatch = [&strReason](const char* reason) {
        strReason = reason;
        return EReplayVerdict::Mismatch;
    };
    Replay replay;
    if (bytes.size() > kMaxUploadBytes) {
        strReason = "the replay is too large";
        return EReplayVerdict::NoReplay;
    }
    if (!ReadReplay(bytes, replay, strReason))
        return EReplayVerdict::NoReplay;
    // The cheap comparisons first: a replay of another game is never run.
    if (replay.nVersion < kFirstNamedReplayVersion)
        return mismatch("a replay of version 1 names no player; the game writes version 2 since");
    // Numbers written longer than they need are padding.
    if (WriteReplay(replay) != bytes)
        return mismatch("the replay is longer than its game needs (numbers in a longer form)");
    if (replay.settings.nPlaygroundSize != target.nPlayground)
        return mismatch("the replay is of another playground size");
    if (replay.settings.nNumberOfUsers != target.nUsers)
        return mismatch("the replay has another number of players");
    // nPerson keeps the index of the last person found, which identifies the player once the count
    // is known to be one.
    int nPersons = 0;
    int nPerson = 0;
    for (int player = 0; player < replay.settings.nNumberOfUsers; ++player) {
        if (replay.types[static_cast<std::size_t>(player)] == PersonPlayer) {
            ++nPersons;
            nPerson = player;
        }
    }
    if (nPersons != 1)
        return mismatch("the replay must have exactly one person among its players");
    if (StoredName(replay.names[static_cast<std::size_t>(nPerson)]) != target.strName)
        return mismatch("the replay's player has another name than the entry's");
    // For an entry stored at time 10000 the game may start up to 10300, and its last clock reading
    // may be no earlier than 10000 - 3600 - 300 = 6100. Without any clock change the start time
    // serves as that reading.
    if (replay.nStartTime > target.tCreated + kClockSkewSeconds)
        return mismatch("the replay's game starts after the entry was made");
    const std::int64_t end =
        replay.clockChanges.empty() ? replay.nStartTime : replay.clockChanges.back().nTime;
    if (end < target.tCreated - kLatestEntrySeconds - kClockSkewSeconds)
        return mismatch("the replay's game ended long before the entry was made");
    ReplayResult result;
    if (!RunReplay(replay, result, strReason))
        return EReplayVerdict::Mismatch;
    // Idle inputs would let one game be written in many ways, each with different bytes and so a
    // different hash.
    if (result.nIdleInputs != 0 || result.nIdleClockChanges != 0)
        return mismatch("the replay is longer than its game needs (inputs that change nothing)");
    // nEndedBy counts players from 1, while nPerson is an index from 0.
    if (result.nEndedBy != nPerson + 1)
        return mismatch("the replay stops before its game ended with the person's crash");
    if (static_cast<std::size_t>(nPerson) >= result.scores.size() ||
        result.scores[static_cast<std::size_t>(nPerson)] != target.nScore)
        return mismatch("the replay's score is not the entry's");
    // Works on a copy with everything cleared that does not affect the game's course, so uploads
    // differing in just these fields yield the same bytes.
    if (pProven != nullptr) {
        Replay game = replay;
        game.names = {};
        game.schemes = {};
        game.settings.nSnakeSound = 0;
        game.nStartTime = 0;
        game.clockChanges.clear();
        pProven->strGame = WriteReplay(game);
        pProven->nSpeed = replay.settings.nSnakeSpeed;
    }
    strReason.clear();
    return EReplayVerdict::Proven;
}
