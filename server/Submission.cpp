#include "Submission.h"

#include "TextDecoding.h"
#include "TopScoreProtocol.h"
#include "UnwantedCharacters.h"

namespace {

namespace field = protocol::field;

// A whole-number query field that must be one of lo..hi.
bool ParseSmallNumber(const std::string* text, int lo, int hi, int& value)
{
    if (text == nullptr || text->size() != 1 || (*text)[0] < '0' + lo || (*text)[0] > '0' + hi)
        return false;
    value = (*text)[0] - '0';
    return true;
}

// "key (what it holds)", or the key alone, as an error names a field.
std::string Label(std::string_view key, std::string_view what)
{
    std::string label(key);
    if (!what.empty())
        label.append(" (").append(what).append(")");
    return label;
}

// Copies an optional text field after checking its length and characters.
bool TakeText(const CQueryString& query, std::string_view key, std::string_view what,
              std::string& out, std::string& strError)
{
    const std::string* value = query.Find(key);
    if (value == nullptr) {
        out.clear();
        return true;
    }
    if (Utf8Length(*value) > kMaxTextLength) {
        strError = "Pole " + Label(key, what) + " je delší než " + std::to_string(kMaxTextLength) +
                   " znaků.";
        return false;
    }
    if (HasUnwantedCharacters(*value)) {
        strError = "Pole " + Label(key, what) +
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
    const auto named = [](std::string_view what, std::string_view key) {
        return std::string(what) + " (" + std::string(key) + ")";
    };
    if (!query.Has(field::kName)) {
        strError = "Chybí " + named("přezdívka hráče", field::kName) + ".";
        return false;
    }
    const std::string* score = query.Find(field::kScore);
    if (score == nullptr) {
        strError = "Chybí " + named("skóre", field::kScore) + ".";
        return false;
    }
    const std::optional<std::int64_t> value = ParseScore(*score);
    if (!value) {
        strError = named("Skóre", field::kScore) + " musí být celé číslo od 0 do " +
                   std::to_string(kMaxScore) + ".";
        return false;
    }
    entry.nScore = *value;
    if (!ParseSmallNumber(query.Find(field::kPlayground), 0, 2, entry.nPlayground)) {
        strError = named("Velikost hřiště", field::kPlayground) + " musí být 0, 1 nebo 2.";
        return false;
    }
    if (!ParseSmallNumber(query.Find(field::kUsers), 1, 4, entry.nUsers)) {
        strError = named("Počet hráčů", field::kUsers) + " musí být 1 až 4.";
        return false;
    }
    return TakeText(query, field::kName, "přezdívka", entry.strName, strError) &&
           TakeText(query, field::kRealName, "jméno", entry.strRealName, strError) &&
           TakeText(query, field::kEmail, "", entry.strEmail, strError) &&
           TakeText(query, field::kBirthDate, "datum narození", entry.strBirthDate, strError) &&
           TakeText(query, field::kCountry, "země", entry.strCountry, strError) &&
           TakeText(query, field::kCity, "město", entry.strCity, strError);
}
