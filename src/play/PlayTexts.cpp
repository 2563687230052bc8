/*
 * Puts a game's state and its players' names into string-table words. Both name functions walk
 * players from 1 up to the smaller of the configured number and kMaxPlayers.
 */
#include "PlayTexts.h"

#include "StringTable.h"

#include <algorithm>

std::string StateText(GameState state, int player)
{
    switch (state) {
    case GameState::GameOver: return res::FormatString(res::IDS_GAME_OVER, player);
    case GameState::NextLevel: return res::LoadString(res::IDS_NEXT_LEVEL);
    case GameState::None: break;
    }
    return {};
}

std::vector<std::string> KeptNames(const CGamePlay& game)
{
    std::vector<std::string> names;
    for (int player = 1; player <= std::min(game.m_settings.nNumberOfUsers, kMaxPlayers);
         ++player) {
        const CPlayerInfo& info = game.Snake(player).playerInfo;
        // Read without asking whether the snake is on the board, so entry player - 1 belongs to
        // that player.
        names.push_back(info.playerType == ComputerPlayer ? res::LoadString(res::IDS_COMPUTER)
                                                          : info.name);
    }
    return names;
}

void NameComputerPlayers(CGamePlay& game)
{
    const int players = std::min(game.m_settings.nNumberOfUsers, kMaxPlayers);
    for (int player = 1; player <= players; ++player) {
        CSnake& snake = game.Snake(player);
        int x = 0;
        int y = 0;
        CBoardCell cell;
        // GetTail is called only for its result; a computer with no tail on the board keeps its
        // old name.
        if (snake.playerInfo.playerType == ComputerPlayer && snake.GetTail(x, y, cell))
            snake.playerInfo.name = res::LoadString(res::IDS_COMPUTER);
    }
}
