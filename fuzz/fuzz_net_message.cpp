// The network message reader on any bytes: a refusal, or a message within
// the limits that writes back to the very bytes it was read from.
#include "FuzzCheck.h"
#include "NetMessages.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NetMessage message;
    if (ParseNetMessage(bytes, message) != NetParse::Ok)
        return 0;
    FUZZ_CHECK(message.strName.size() <= kMaxNetNameBytes);
    FUZZ_CHECK(message.strPassword.size() <= kMaxNetPasswordBytes);
    FUZZ_CHECK(message.strText.size() <= kMaxNetTextBytes);
    FUZZ_CHECK(message.machines.size() <= kMaxNetMachines);
    FUZZ_CHECK(message.frames.size() <= kMaxNetFramesPerMessage);
    FUZZ_CHECK(message.turns.size() <= kMaxNetTurnsPerInput);
    for (const NetFrame& frame : message.frames) {
        FUZZ_CHECK(frame.turns.size() <= kMaxNetTurnsPerFrame);
        FUZZ_CHECK(frame.nDelay >= 1 && frame.nDelay <= kMaxNetDelay);
        for (const NetTurn& turn : frame.turns)
            FUZZ_CHECK(turn.nSlot >= 1 && turn.nSlot <= kMaxNetPlayers && turn.nDirection <= 3);
    }
    for (const NetTurn& turn : message.turns)
        FUZZ_CHECK(turn.nSlot >= 1 && turn.nSlot <= kMaxNetPlayers && turn.nDirection <= 3);
    FUZZ_CHECK(EncodeNetMessage(message) == bytes);
    return 0;
}
