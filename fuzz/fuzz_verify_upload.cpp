// Reading a replay upload: the query (the input's first line) and the body
// (the rest), checked against an entry. An accepted query names an entry
// from 1 up and a token of 32 lowercase hex digits; a replay that proves
// one entry proves no entry with another score, and no entry of another
// playground.
#include "EntryToken.h"
#include "FuzzCheck.h"
#include "Replay.h"
#include "VerifyUpload.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view rawQuery = input.substr(0, newline);
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    std::int64_t nId = 0;
    std::string token;
    if (ParseVerifyQuery(CQueryString(rawQuery), nId, token)) {
        FUZZ_CHECK(nId >= 1);
        FUZZ_CHECK(IsEntryToken(token));
        FUZZ_CHECK(SameEntryToken(token, token));
    }

    // The entry the replay claims to be: its own settings and, when it
    // plays, its person's score.
    Replay replay;
    std::string reason;
    const bool bReadable = ReadReplay(body, replay, reason);
    // Long games are played by the replay target's runs already; here they
    // would only slow the search.
    if (bReadable && replay.nTicks > 2000)
        return 0;
    CVerifyTarget target;
    target.nPlayground = bReadable ? replay.settings.nPlaygroundSize : 1;
    target.nUsers = bReadable ? replay.settings.nNumberOfUsers : 1;
    target.tCreated = bReadable ? replay.nStartTime : 0;
    ReplayResult result;
    if (bReadable && RunReplay(replay, result, reason)) {
        for (int player = 0; player < target.nUsers; ++player)
            if (replay.types[static_cast<std::size_t>(player)] == PersonPlayer) {
                target.nScore = result.scores[static_cast<std::size_t>(player)];
                target.strName = StoredName(replay.names[static_cast<std::size_t>(player)]);
            }
    }
    const EReplayVerdict verdict = CheckReplay(body, target, reason);
    FUZZ_CHECK((verdict == EReplayVerdict::NoReplay) == !bReadable);
    FUZZ_CHECK((verdict == EReplayVerdict::Proven) == reason.empty());
    if (verdict == EReplayVerdict::Proven) {
        CVerifyTarget other = target;
        other.nScore += 1;
        FUZZ_CHECK(CheckReplay(body, other, reason) == EReplayVerdict::Mismatch);
        other = target;
        other.nPlayground = (target.nPlayground + 1) % 3;
        FUZZ_CHECK(CheckReplay(body, other, reason) == EReplayVerdict::Mismatch);
        other = target;
        other.strName += "x";
        FUZZ_CHECK(CheckReplay(body, other, reason) == EReplayVerdict::Mismatch);
        other = target;
        other.tCreated -= kClockSkewSeconds + 1;
        FUZZ_CHECK(CheckReplay(body, other, reason) == EReplayVerdict::Mismatch);
    }
    return 0;
}
