// The five sound cues of the game.
#pragma once

#include <vector>

enum SoundCue : int {
    CueComputerAte = 0,
    CuePersonAte = 1,
    CueComputerDied = 2,
    CueGameOver = 3,
    CueNextLevel = 4,
};

// The General MIDI programs the cues play on, each once, in the order the
// cues first use them.
std::vector<int> CuePrograms();
