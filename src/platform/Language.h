// The player's language: the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, the first that is set), for the game's catalog and the toolkit's.
#pragma once

#include <string>

// Sets the C library's locale from the environment and binds the game's
// catalog, found beside the program in a build tree (`locale/`) or in
// `installedDir`. When the environment asks for a language in a locale the
// system lacks (LANG=en_US.UTF-8 without that locale, say), the messages
// still follow it. Call once at start, before any text is shown.
void SetUpLanguage(const std::string& installedDir);

// The language the player's desktop asks for ("en_GB", "cs"), without
// codeset or modifier; empty when none is set or it is "C" or "POSIX".
std::string DesktopLanguage();

// The folder that holds the game's catalogs, `installedDir` unless the
// program runs from its build tree.
std::string CatalogDir(const std::string& installedDir);
