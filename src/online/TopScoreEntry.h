// Sending a finished game's score to the top-score table.
#pragma once

#include "OnlineHost.h"

class CGamePlay;

// Sends the score and profile of each person among the players taking part
// (the command is offered only when there is exactly one), then opens today's
// table with the entry. A recorded entry gets the game's replay posted after
// it, when the table names the entry, so that the table can verify it.
// Whatever happened, the link becomes the home page address, so a game's
// score is sent at most once.
void SendTopScore(CGamePlay& game, IOnlineHost& host);
