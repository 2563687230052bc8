// What the game window is given to work with: where the settings and profiles
// are kept, the MIDI output of the sound cues, the score's HTTP client, the
// browser's opener, where finished games go as replays and the personal
// bests. The application
// builds them; a window without one goes without (nothing stored, heard,
// sent, opened or kept).
#pragma once

#include "GameStore.h"
#include "HttpClientPort.h"
#include "MidiOutput.h"
#include "PersonalBests.h"
#include "Replay.h"
#include "UrlOpener.h"

#include <functional>
#include <string>
#include <vector>

// Keeps a finished game's replay; `names` are those of the players taking
// part, as the strip showed them. It must not keep the caller waiting.
using ReplayKeeper =
    std::function<void(const Replay& replay, const std::vector<std::string>& names)>;

struct GameServices {
    IGameStore* pStore = nullptr;
    CCueOutput* pCueOutput = nullptr;
    IHttpClient* pHttp = nullptr;
    IUrlOpener* pOpener = nullptr;
    ReplayKeeper keepReplay;
    IBestsStore* pBests = nullptr;  // the profiles' personal bests
    std::string strReplayDir;       // where the file chooser of "Přehrát záznam…" opens
};
