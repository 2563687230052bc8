/*
 * Makes the host's or the joined machine's game behind the CNetGame interface. When Open fails the
 * half-made game is destroyed and null returned, with the reason in error.
 */
#include "NetGame.h"

#include "NetClientGame.h"
#include "NetHostGame.h"

std::unique_ptr<CNetGame> CNetGame::Host(const NetHostOptions& options, IGameView& display,
                                         std::string& error)
{
    auto game = std::make_unique<CNetHostGame>(options, display);
    if (!game->Open(error))
        return nullptr;
    return game;
}

// A game returned here has only begun connecting; the caller must keep calling Service to be
// welcomed.
std::unique_ptr<CNetGame> CNetGame::Join(const NetJoinOptions& options, IGameView& display,
                                         std::string& error)
{
    auto game = std::make_unique<CNetClientGame>(options, display);
    if (!game->Open(error))
        return nullptr;
    return game;
}
