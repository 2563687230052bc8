/*
 * Turns the query of a table page or of the JSON score list into a request struct, checking one
 * parameter after another and stopping at the first bad one. On false the error text is set, but
 * the struct may already hold values from the parameters checked before, so it must not be used.
 * The page parser takes its messages from the given texts, the JSON parser writes its own.
 */
#include "TableRequest.h"

#include "Submission.h"
#include "TopScoreProtocol.h"

namespace {

namespace field = protocol::field;

// playground=0|1|2 and today=0|1, the same for a page and for JSON.
bool IsPlayground(const std::string& value) { return value == "0" || value == "1" || value == "2"; }
bool IsToday(const std::string& value) { return value == "0" || value == "1"; }

}  // namespace

bool ParseTableRequest(const CQueryString& query, const CPageTexts& texts, CTableRequest& request,
                       std::string& strError)
{
    const std::string* section = query.Find(field::kSection);
    if (section != nullptr && *section != protocol::kTableSection) {
        strError = texts.strBadSection;
        return false;
    }
    const std::string* playground = query.Find(field::kPlayground);
    // Unlike the JSON list, a page has no default playground: a missing one is refused like a bad
    // one.
    if (playground == nullptr || !IsPlayground(*playground)) {
        strError = texts.strBadPlayground;
        return false;
    }
    // IsPlayground let through a single character from '0' to '2', so this gives 0, 1 or 2.
    request.nPlayground = (*playground)[0] - '0';
    const std::string* today = query.Find(field::kToday);
    if (today != nullptr && !IsToday(*today)) {
        strError = texts.strBadToday;
        return false;
    }
    request.bToday = today != nullptr && *today == "1";

    const std::string* name = query.Find(field::kName);
    const std::string* score = query.Find(field::kScore);
    const std::string* email = query.Find(field::kEmail);
    // Checked even when name or email is missing, so a malformed score is refused although nothing
    // would be highlighted.
    if (score != nullptr) {
        const std::optional<std::int64_t> value = ParseScore(*score);
        if (!value) {
            strError = Filled(texts.strBadScore, {std::to_string(kMaxScore)});
            return false;
        }
        request.nScore = *value;
    }
    request.bHighlight = name != nullptr && score != nullptr && email != nullptr;
    if (request.bHighlight) {
        request.strName = *name;
        request.strEmail = *email;
    }
    return true;
}

bool ParseScoresRequest(const CQueryString& query, CScoresRequest& request, std::string& strError)
{
    const std::string* playground = query.Find(field::kPlayground);
    if (playground != nullptr && !IsPlayground(*playground)) {
        strError = std::string(field::kPlayground) + " must be 0, 1 or 2";
        return false;
    }
    request.nPlayground = playground != nullptr ? (*playground)[0] - '0' : 1;
    const std::string* today = query.Find(field::kToday);
    if (today != nullptr && !IsToday(*today)) {
        strError = std::string(field::kToday) + " must be 0 or 1";
        return false;
    }
    request.bToday = today != nullptr && *today == "1";
    const std::string* limit = query.Find(field::kLimit);
    request.nLimit = kDefaultScoresLimit;
    if (limit != nullptr) {
        const std::optional<std::int64_t> value = ParseScore(*limit);
        // The range is checked before the cast to int below: 1 and 100 pass, 0 and 101 are
        // refused, and whatever passes fits.
        if (!value || *value < 1 || *value > kMaxScoresLimit) {
            strError = std::string(field::kLimit) + " must be a whole number from 1 to " +
                       std::to_string(kMaxScoresLimit);
            return false;
        }
        request.nLimit = static_cast<int>(*value);
    }
    return true;
}
