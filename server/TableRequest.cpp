#include "TableRequest.h"

#include "Submission.h"

bool ParseTableRequest(const CQueryString& query, CTableRequest& request, std::string& strError)
{
    const std::string* section = query.Find("section");
    if (section != nullptr && *section != "1") {
        strError = "Neznámá sekce (section).";
        return false;
    }
    const std::string* playground = query.Find("playground");
    if (playground == nullptr || (*playground != "0" && *playground != "1" && *playground != "2")) {
        strError = "Velikost hřiště (playground) musí být 0, 1 nebo 2.";
        return false;
    }
    request.nPlayground = (*playground)[0] - '0';
    const std::string* today = query.Find("today");
    if (today != nullptr && *today != "0" && *today != "1") {
        strError = "Parametr today musí být 0 nebo 1.";
        return false;
    }
    request.bToday = today != nullptr && *today == "1";

    const std::string* name = query.Find("name");
    const std::string* score = query.Find("score");
    const std::string* email = query.Find("email");
    if (score != nullptr) {
        const std::optional<std::int64_t> value = ParseScore(*score);
        if (!value) {
            strError =
                "Skóre (score) musí být celé číslo od 0 do " + std::to_string(kMaxScore) + ".";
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
