// What the game window is given to work with: where the settings and profiles
// are kept, the MIDI output of the sound cues, the score's HTTP client and the
// browser's opener. The application builds them; a window without one goes
// without (nothing stored, nothing heard, nothing sent or opened).
#pragma once

#include "GameStore.h"
#include "HttpClientPort.h"
#include "MidiOutput.h"
#include "UrlOpener.h"

struct GameServices {
    IGameStore* pStore = nullptr;
    CCueOutput* pCueOutput = nullptr;
    IHttpClient* pHttp = nullptr;
    IUrlOpener* pOpener = nullptr;
};
