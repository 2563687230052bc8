// "Nápověda": the help window of F1. One page: how to play, every control
// scheme with its keys and its player (the gamepads plugged in, or a word
// that none is), the commands and their keys, the points and the levels,
// and the play options as they are set.
#pragma once

#include "GameOptions.h"

#include <string>

class CKeyMap;
class wxWindow;

// The page, as HTML in UTF-8, in the player's language.
std::string HelpPageHtml(const CKeyMap& keyMap, const GameOptions& options);

// Opens the help window centred over `parent`, or brings the open one
// forward with its page made anew. Esc and Ctrl+W close it.
void ShowHelpWindow(wxWindow* parent, const CKeyMap& keyMap, const GameOptions& options);
