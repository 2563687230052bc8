// A player's name as a part of a replay's file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name's letters and digits (of any script, in UTF-8), a run of anything
// else as one "_", none at either end; at most maxBytes, cut between
// characters; "hrac" when nothing is left. Never a separator, a control or
// a dot.
std::string ReplayNamePart(std::string_view name, std::size_t maxBytes);
