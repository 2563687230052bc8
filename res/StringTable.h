// The program's string table: every user-facing text by its number.
#pragma once

#include "Translate.h"

#include <string>
#include <vector>

namespace protocol {
struct CTablePages;
}

namespace res {

enum StringId {
    IDS_MAINFRAME = 128,
    IDS_SCHEME_ARROWS = 129,
    IDS_SCHEME_XCVD = 130,
    IDS_SCHEME_MOUSE = 131,
    IDS_SCHEME_NUMPAD = 132,
    IDS_SCHEME_NMJ = 133,
    IDS_MENU_START = 134,
    IDS_MENU_STOP = 135,
    IDS_NO_CONNECTION = 136,
    IDS_COMPUTER = 137,
    IDS_PAUSED = 138,
    IDS_START_HINT = 139,
    IDS_GAME_OVER = 140,
    IDS_NEXT_LEVEL = 142,
    IDS_TOPSCORE_LINK = 143,
    IDS_HOMEPAGE = 144,
    IDS_SUBMIT_PAGE = 145,
    IDS_CONTACT_MAIL = 146,
    IDS_HOMEPAGE_ABOUT = 147,
    IDS_TOPSCORE_ALL = 148,
    IDS_SUBMIT_FAILED = 149,
    IDS_TOPSCORE_TODAY = 150,
    IDS_TOPSCORE_TODAY_ENTRY = 151,
    IDS_HOW_TO_PLAY = 152,
    // The program's own texts, after the others.
    IDS_REPLAY_RUNNING = 160,
    IDS_REPLAY_PAUSED = 161,
    IDS_REPLAY_END = 162,
    IDS_REPLAY_INVALID = 163,
    IDS_REPLAY_FILES = 164,
    IDS_REPLAY_CHOOSE = 165,
    IDS_PLAYER_N = 166,
    IDS_SCHEME_PAD = 167,
    IDS_PAD_GONE = 168,
    IDS_SCHEME_KEYS = 169,
    IDS_NEW_RECORD = 170,
};

// The text of string `id` in the player's language (Translate.h); an empty
// string for an unknown number.
const std::string& LoadString(int id);
// `pattern` with its "%d" and "%s" filled, in order, by `values`, as printf
// would; a "%" that starts neither is kept, and the values are no format of
// their own.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values);
// String `id` with its "%d" replaced by `number`.
std::string FormatString(int id, int number);

// The players' contact address until the settings say otherwise. The
// table's and the home page's default is the local table that ./run starts
// (protocol::DefaultTableAddress); strings 144 to 151 are those of that
// table, and the game makes its own from its settings.
inline constexpr char kDefaultContactMail[] = "hraci@glidex.example";

// The table's pages in the player's language, as the catalog in use names
// it: the table's home page and table pages are in that language where the
// table has them, in Czech otherwise. The submission is the same in every
// language.
const protocol::CTablePages& TablePagesInPlayersLanguage();
// The local table's address, and the home page's path below the table's
// site in the player's language, for the settings' defaults.
std::string DefaultTableAddress();
std::string HomePathInPlayersLanguage();

// The site the fixed pages go below: "http://host:8735/" and
// "http://host:8735" both give "http://host:8735".
std::string TableSite(std::string address);
// A page address as the browser gets it: a bare "http://host" is the site's
// root page "http://host/".
std::string PageOf(const std::string& address);

}  // namespace res
