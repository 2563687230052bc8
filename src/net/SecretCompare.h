// Compares a password given with the one set, in a time that does not tell
// how much of it matched: every byte up to the longest allowed is looked at.
#pragma once

#include "NetMessages.h"

#include <string_view>

inline bool SecretsEqual(std::string_view given, std::string_view expected)
{
    unsigned difference = given.size() == expected.size() ? 0U : 1U;
    for (std::size_t i = 0; i < kMaxNetPasswordBytes; ++i) {
        const unsigned a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0U;
        const unsigned b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0U;
        difference |= a ^ b;
    }
    // A password set longer than a message can carry matches nothing.
    return difference == 0 && expected.size() <= kMaxNetPasswordBytes;
}
