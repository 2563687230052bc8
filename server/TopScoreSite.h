// What the site answers: routes a request to the home page, the submission,
// a table page (in Czech or English, by its path) or a table's best entries
// as JSON, and builds the reply. Knows nothing of HTTP transport.
#pragma once

#include "PageTexts.h"
#include "ScoreStorage.h"
#include "TablePageCache.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

inline constexpr const char* kHtmlContentType = "text/html; charset=utf-8";
inline constexpr const char* kPlainTextContentType = "text/plain; charset=utf-8";

struct CHttpReply {
    int nStatus = 200;
    const char* pszContentType = kHtmlContentType;
    // Shared, so a kept page goes out without a copy.
    std::shared_ptr<const std::string> pBody;
    // 405 replies name the allowed methods.
    bool bListAllowedMethods = false;
};

class CTopScoreSite {
public:
    explicit CTopScoreSite(IScoreStore& store) : m_store(store) {}

    // method and path as sent; rawQuery is the part after "?" (not decoded).
    // Only GET and HEAD are served; HEAD never records a submission.
    CHttpReply Handle(std::string_view method, std::string_view path, std::string_view rawQuery,
                      std::time_t now);

private:
    CHttpReply Submit(std::string_view rawQuery, bool bRecord, std::time_t now);
    CHttpReply Table(const CPageTexts& texts, std::string_view rawQuery, std::time_t now);
    CHttpReply Scores(std::string_view rawQuery, std::time_t now);

    IScoreStore& m_store;
    CTablePageCache m_pageCache;
};
