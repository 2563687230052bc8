// The settings dialogs the game window opens. They belong to the
// application, which installs them on the window; a window without them
// opens nothing.
#pragma once

#include "GameOptions.h"
#include "GamePlay.h"
#include "KeyLayout.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CKeyMap;
class CPlayerInfo;
class CSnake;

struct GameDialogs {
    // "Nastavení hry" on the speed, the playground size, the sound and the
    // graphics theme.
    std::function<void(int& nSnakeSpeed, int& nPlaygroundSize, int& nSnakeSound, int& nGraphics)>
        gameSettings;
    // "Zvolte hráče" on the four snakes, the bindings and the number of players.
    std::function<void(std::span<const std::unique_ptr<CSnake>> snakes, CKeyMap& keyMap,
                       int& nNumberOfUsers)>
        choosePlayers;
    // "Nastavení hráče" for one player; true when it ended with OK.
    std::function<bool(CPlayerInfo& info, CKeyMap& keyMap, int player)> playerSettings;
    // "Možnosti" on the play options and the schemes' keys; true when it
    // ended with OK.
    std::function<bool(GameOptions& options, KeyLayout& layout)> options;
    // "Nejlepší výsledky" of a playground size, the rows of `ownNames`
    // marked.
    std::function<void(int playground, const std::vector<std::string>& ownNames)> bestScores;
};
