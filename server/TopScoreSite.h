// What the site answers: routes a request to the home page, the submission,
// a table page (in Czech or English, by its path), a table's best entries
// as JSON or a kept replay, checks an uploaded replay, and builds the reply.
// Knows nothing of HTTP transport.
#pragma once

#include "PageTexts.h"
#include "ScoreStorage.h"
#include "TablePageCache.h"
#include "TopScoreProtocol.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The upload's and the replay's paths and the headers of a stored entry, as
// the game knows them.
using protocol::kEntryIdHeader;
using protocol::kEntryTokenHeader;
using protocol::kReplayPath;
using protocol::kVerifyPath;

inline constexpr const char* kHtmlContentType = "text/html; charset=utf-8";
inline constexpr const char* kPlainTextContentType = "text/plain; charset=utf-8";
inline constexpr const char* kReplayContentType = "application/octet-stream";

struct CHttpReply {
    int nStatus = 200;
    const char* pszContentType = kHtmlContentType;
    // Shared, so a kept page goes out without a copy.
    std::shared_ptr<const std::string> pBody;
    // 405 replies name the allowed methods.
    bool bListAllowedMethods = false;
    const char* szAllowedMethods = "GET, HEAD";
    // Further headers, as a replay's file name.
    std::vector<std::pair<std::string, std::string>> headers;
};

class CTopScoreSite {
public:
    explicit CTopScoreSite(IScoreStore& store) : m_store(store) {}

    // How many verified entries of a playground keep their replays: its best.
    void SetKeptReplays(int nKept) { m_nKeptReplays = nKept; }

    // method and path as sent; rawQuery is the part after "?" (not decoded).
    // GET and HEAD are served; HEAD never records a submission. A POST to
    // kVerifyPath is not handled here but by Verify; here it is refused as
    // every other method is.
    CHttpReply Handle(std::string_view method, std::string_view path, std::string_view rawQuery,
                      std::time_t now);

    // Whether this request stores a submission: one that the HTTP side
    // hands to Submit, so that no HTTP thread waits for its commit.
    static bool StoresEntry(std::string_view method, std::string_view path);

    // A GET of the submission (as Handle answers it): stores the entry and
    // calls done with the reply once the entry is committed (the reply with
    // the marker) or has failed. done runs on this thread before the call
    // returns, or later on the store's writer thread.
    using ReplyDone = std::function<void(CHttpReply reply)>;
    void Submit(std::string_view rawQuery, std::time_t now, ReplyDone done);

    // A POST to kVerifyPath: checks the replay in body against the entry the
    // query names and marks the entry verified when it proves it. Plays the
    // replay, which takes up to a second or so: never called on an HTTP
    // thread. The reply is one line of plain text.
    CHttpReply Verify(std::string_view rawQuery, std::string_view body);

    // The plain-text refusals of an upload the HTTP side makes itself.
    static CHttpReply UploadTooLarge();
    static CHttpReply TooManyChecks();
    static CHttpReply UploadsBusy();
    static CHttpReply ChecksStopped();

private:
    CHttpReply Submit(std::string_view rawQuery, bool bRecord, std::time_t now);
    CHttpReply ServeReplay(std::string_view rawQuery);
    CHttpReply Table(const CPageTexts& texts, std::string_view rawQuery, std::time_t now);
    CHttpReply Scores(std::string_view rawQuery, std::time_t now);

    IScoreStore& m_store;
    CTablePageCache m_pageCache;
    int m_nKeptReplays = 100;
};
