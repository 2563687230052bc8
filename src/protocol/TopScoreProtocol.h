// What the game and the top-score table agree on: the table's paths, the
// query fields, the headers of a stored entry, the default port and the
// pages of each language. The game builds its requests from these and the
// table reads them by the same names; neither spells any of them itself.
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace protocol {

// Where a table listens unless told otherwise, and the game's default table.
inline constexpr std::string_view kDefaultHost = "127.0.0.1";
inline constexpr std::uint16_t kDefaultPort = 8735;
// "127.0.0.1:8735": the table's default --listen.
std::string DefaultListenAddress();
// "http://127.0.0.1:8735/": the table ./run starts, and its home page.
std::string DefaultTableAddress();

// The paths below the table's site. The submission has one path, whatever
// the language of the game.
inline constexpr std::string_view kSubmitPath = "/glidex/cz/glidex.asp";
// A table's best entries as JSON, for programs.
inline constexpr std::string_view kScoresPath = "/glidex/api/scores";
// Where the game uploads the replay that proves an entry (POST only).
inline constexpr std::string_view kVerifyPath = "/glidex/verify";
// Where a verified entry's replay is served.
inline constexpr std::string_view kReplayPath = "/glidex/replay";

// The headers of a stored submission's reply: the entry's id and the token
// that an upload must show. Header names are read without regard to case.
inline constexpr const char* kEntryIdHeader = "X-Glidex-Entry-Id";
inline constexpr const char* kEntryTokenHeader = "X-Glidex-Entry-Token";

// The query fields. A submission: name, score, realname, email, date,
// country, city, playground, usersnr. A table page: section, playground,
// today, and name, score and email for the player's own entry. The JSON:
// playground, today, limit. An upload and a replay: id (and token).
namespace field {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kRealName = "realname";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kBirthDate = "date";
inline constexpr std::string_view kCountry = "country";
inline constexpr std::string_view kCity = "city";
inline constexpr std::string_view kPlayground = "playground";
inline constexpr std::string_view kUsers = "usersnr";
inline constexpr std::string_view kSection = "section";
inline constexpr std::string_view kToday = "today";
inline constexpr std::string_view kLimit = "limit";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kToken = "token";
}  // namespace field

// The one section a table page has.
inline constexpr std::string_view kTableSection = "1";

// The pages of one language of the table: its home page and its table page.
struct CTablePages {
    std::string_view strLangCode;  // as a catalog's and an HTML page's language
    std::string_view strTablePath;
    std::string_view strHomePath;
};

// Czech first: the table's own language, the one the others fall back to.
inline constexpr std::array<CTablePages, 2> kTablePages = {{
    {"cs", "/glidex/cz/topscore_cz.asp", "/"},
    {"en", "/glidex/en/topscore_en.asp", "/en/"},
}};

// The pages in `language` ("en", "en_GB", "cs"), or the Czech ones when the
// table has none in it.
const CTablePages& TablePagesFor(std::string_view language);

// "?key=value&key=value" of the fields in order; the values go in as given,
// so a text is escaped by the caller.
std::string Query(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

// The query of a table page: "?section=1&playground=P&today=0|1".
std::string TablePageQuery(std::string_view playground, bool bToday);
// Today's table page with the player's own entry marked:
// "?section=1&playground=P&today=1&name=N&score=S&email=E".
std::string TableEntryQuery(std::string_view playground, std::string_view name,
                            std::string_view score, std::string_view email);

}  // namespace protocol
