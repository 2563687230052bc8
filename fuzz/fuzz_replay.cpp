// The replay reader on any bytes: an error with a reason, or a replay that
// writes out and reads back as itself and plays to its end (short ones are
// played; every one is bounded by the reader's tick limit).
#include "FuzzCheck.h"
#include "Replay.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!ReadReplay(bytes, replay, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(replay.nTicks <= kMaxReplayTicks);
    FUZZ_CHECK(!replay.inputs.empty() && replay.inputs.front().eKind == GameInput::Kind::Start);
    Replay again;
    FUZZ_CHECK(ReadReplay(WriteReplay(replay), again, error));
    FUZZ_CHECK(again.inputs == replay.inputs && again.clockChanges == replay.clockChanges);
    FUZZ_CHECK(again.nTicks == replay.nTicks && again.nRandomState == replay.nRandomState);
    if (replay.nTicks <= 2000) {
        ReplayResult result;
        if (RunReplay(replay, result, error)) {
            FUZZ_CHECK(result.nTicks == replay.nTicks);
            FUZZ_CHECK(static_cast<int>(result.scores.size()) == replay.settings.nNumberOfUsers);
        } else {
            FUZZ_CHECK(!error.empty());
        }
    }
    return 0;
}
