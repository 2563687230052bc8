// The link field's text during a network game: "Síť" and how the game
// stands before its start, or once running, a slot per remote player with
// its link ("Síť: 2:ok 3:čeká"). The field holds kStateWidth - 1
// characters; where every slot would not fit, only the slots that are not in
// step are named, gathered by their state ("Síť: čeká 2,4 pryč 3"), and
// "Síť: ok" says that all are.
#pragma once

#include "NetPlay.h"

#include <string>
#include <vector>

// In the language set now. Local and computer slots are not named.
std::string NetLinkLabel(bool bRunning, bool bHost, const std::vector<NetSlotLink>& slots);
