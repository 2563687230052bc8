// The program's texts in the player's language. The Czech texts are the
// source: with no catalog for the language (or in Czech) a text is itself.
// Catalogs are looked up through the C library's gettext, by the locale the
// application sets up at start (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <string>

// Marks a text for the catalog where it stands; it is translated where it
// is shown. (wx defines the same.)
#ifndef N_
#define N_(text) (text)
#endif

namespace res {

inline constexpr char kTextDomain[] = "glidex";

// `czech` in the player's language; a pointer that stays valid for the run.
const char* Translate(const char* czech);
inline std::string Translate(const std::string& czech) { return Translate(czech.c_str()); }

// The language of the catalog the texts come from, as its header names it
// ("en", "cs"); empty when they are the source texts.
std::string CatalogLanguage();

}  // namespace res
