#include "TableRequest.h"

#include "Submission.h"

bool ParseTableRequest(const CQueryString& query, const CPageTexts& texts, CTableRequest& request,
                       std::string& strError)
{
    const std::string* section = query.Find("section");
    if (section != nullptr && *section != "1") {
        strError = texts.strBadSection;
        return false;
    }
    const std::string* playground = query.Find("playground");
    if (playground == nullptr || (*playground != "0" && *playground != "1" && *playground != "2")) {
        strError = texts.strBadPlayground;
        return false;
    }
    request.nPlayground = (*playground)[0] - '0';
    const std::string* today = query.Find("today");
    if (today != nullptr && *today != "0" && *today != "1") {
        strError = texts.strBadToday;
        return false;
    }
    request.bToday = today != nullptr && *today == "1";

    const std::string* name = query.Find("name");
    const std::string* score = query.Find("score");
    const std::string* email = query.Find("email");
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
