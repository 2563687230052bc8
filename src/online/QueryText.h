// The profile texts on their way into a query.
#pragma once

#include "PlayerInfo.h"

#include <string>

// Removes every "&", then every "=", from the six profile texts; the record
// keeps the shortened texts.
void RemoveQueryBreakers(CPlayerInfo& info);
// One text as RemoveQueryBreakers leaves it: what the table receives.
std::string WithoutQueryBreakers(std::string text);

// A query value as UTF-8 with everything but letters, digits and "-._~"
// percent-encoded ("a b#" -> "a%20b%23").
std::string EscapeQueryValue(const std::string& text);

// Every space in `address` as "%20".
std::string SpacesEscaped(const std::string& address);
