// Texts other machines send (names, a host's reasons) as this machine shows
// and prints them: without control, bidirectional and invisible characters,
// bytes that are no UTF-8 replaced, cut at a character to at most maxBytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string ShownText(std::string_view text, std::size_t maxBytes);
