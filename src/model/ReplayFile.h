// Replay files: reading one, and checking one as `glidex --check-replay FILE`
// does.
#pragma once

#include "Replay.h"

#include <string>

// Reads and parses the replay at `path`; false, with a reason in English,
// when it cannot be read or is no valid replay.
bool LoadReplayFile(const std::string& path, Replay& replay, std::string& error);

struct ReplayCheck {
    bool bValid = false;
    std::string strText;  // the game as one JSON line, or why the file is no valid replay
};

ReplayCheck CheckReplayFile(const std::string& path);
