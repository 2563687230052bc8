// The five sound cues of the game.
#pragma once

enum SoundCue : int {
    CueComputerAte = 0,
    CuePersonAte = 1,
    CueComputerDied = 2,
    CueGameOver = 3,
    CueNextLevel = 4,
};
