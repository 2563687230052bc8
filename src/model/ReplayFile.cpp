#include "ReplayFile.h"

#include <fstream>

bool LoadReplayFile(const std::string& path, Replay& replay, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // One byte more than a replay may have tells a file that is too large.
    std::string bytes(kMaxReplayBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (!ReadReplay(bytes, replay, error)) {
        error = path + " is no valid replay: " + error;
        return false;
    }
    return true;
}

ReplayCheck CheckReplayFile(const std::string& path)
{
    ReplayCheck check;
    Replay replay;
    ReplayResult result;
    std::string error;
    if (!LoadReplayFile(path, replay, error)) {
        check.strText = "glidex: " + error;
        return check;
    }
    if (!RunReplay(replay, result, error)) {
        check.strText = "glidex: " + path + " is no valid replay: " + error;
        return check;
    }
    check.bValid = true;
    check.strText = ReplayResultJson(replay, result);
    return check;
}
