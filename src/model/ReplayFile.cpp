#include "ReplayFile.h"

#include "Replay.h"

#include <fstream>
#include <iterator>

ReplayCheck CheckReplayFile(const std::string& path)
{
    ReplayCheck check;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        check.strText = "glidex: cannot read " + path;
        return check;
    }
    // One byte more than a replay may have tells a file that is too large.
    std::string bytes(kMaxReplayBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));

    Replay replay;
    ReplayResult result;
    std::string error;
    if (!ReadReplay(bytes, replay, error) || !RunReplay(replay, result, error)) {
        check.strText = "glidex: " + path + " is no valid replay: " + error;
        return check;
    }
    check.bValid = true;
    check.strText = ReplayResultJson(replay, result);
    return check;
}
