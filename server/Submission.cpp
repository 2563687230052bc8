#include "Submission.h"

#include "TextDecoding.h"
#include "UnwantedCharacters.h"

namespace {

// A whole-number query field that must be one of lo..hi.
bool ParseSmallNumber(const std::string* text, int lo, int hi, int& value)
{
    if (text == nullptr || text->size() != 1 || (*text)[0] < '0' + lo || (*text)[0] > '0' + hi)
        return false;
    value = (*text)[0] - '0';
    return true;
}

// Copies an optional text field after checking its length and characters.
bool TakeText(const CQueryString& query, const char* key, const char* label, std::string& out,
              std::string& strError)
{
    const std::string* value = query.Find(key);
    if (value == nullptr) {
        out.clear();
        return true;
    }
    if (Utf8Length(*value) > kMaxTextLength) {
        strError = std::string("Pole ") + label + " je delší než " +
                   std::to_string(kMaxTextLength) + " znaků.";
        return false;
    }
    if (HasUnwantedCharacters(*value)) {
        strError = std::string("Pole ") + label +
                   " obsahuje nepovolené znaky: řídicí či neviditelné znaky, nebo více než " +
                   std::to_string(kMaxMarksInARow) + " diakritická znaménka u jednoho písmene.";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

std::optional<std::int64_t> ParseScore(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kMaxScore)
            return std::nullopt;
    }
    return value;
}

bool ParseSubmission(const CQueryString& query, CScoreEntry& entry, std::string& strError)
{
    if (!query.Has("name")) {
        strError = "Chybí přezdívka hráče (name).";
        return false;
    }
    const std::string* score = query.Find("score");
    if (score == nullptr) {
        strError = "Chybí skóre (score).";
        return false;
    }
    const std::optional<std::int64_t> value = ParseScore(*score);
    if (!value) {
        strError = "Skóre (score) musí být celé číslo od 0 do " + std::to_string(kMaxScore) + ".";
        return false;
    }
    entry.nScore = *value;
    if (!ParseSmallNumber(query.Find("playground"), 0, 2, entry.nPlayground)) {
        strError = "Velikost hřiště (playground) musí být 0, 1 nebo 2.";
        return false;
    }
    if (!ParseSmallNumber(query.Find("usersnr"), 1, 4, entry.nUsers)) {
        strError = "Počet hráčů (usersnr) musí být 1 až 4.";
        return false;
    }
    return TakeText(query, "name", "name (přezdívka)", entry.strName, strError) &&
           TakeText(query, "realname", "realname (jméno)", entry.strRealName, strError) &&
           TakeText(query, "email", "email", entry.strEmail, strError) &&
           TakeText(query, "date", "date (datum narození)", entry.strBirthDate, strError) &&
           TakeText(query, "country", "country (země)", entry.strCountry, strError) &&
           TakeText(query, "city", "city (město)", entry.strCity, strError);
}
