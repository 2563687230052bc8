// Checking a replay file as `glidex --check-replay FILE` does.
#pragma once

#include <string>

struct ReplayCheck {
    bool bValid = false;
    std::string strText;  // the game as one JSON line, or why the file is no valid replay
};

ReplayCheck CheckReplayFile(const std::string& path);
