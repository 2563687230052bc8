#include "TopScoreSite.h"

#include "Pages.h"
#include "QueryString.h"
#include "ScoresJson.h"
#include "Submission.h"
#include "TableRequest.h"

#include <optional>
#include <vector>

namespace {

// The submission has one path, whatever the language of the game.
constexpr std::string_view kSubmitPath = "/glidex/cz/glidex.asp";
// A table's best entries as JSON, for programs; its errors are one line of
// plain English.
constexpr std::string_view kScoresPath = "/glidex/api/scores";

const CPageTexts& Czech() { return PageTexts(ELanguage::Czech); }

// The texts of the language whose table page has this path, or nullptr.
const CPageTexts* TableTexts(std::string_view path)
{
    for (const ELanguage language : kLanguages) {
        const CPageTexts& texts = PageTexts(language);
        if (path == texts.strTablePath)
            return &texts;
    }
    return nullptr;
}

CHttpReply Reply(int nStatus, std::string body)
{
    CHttpReply reply;
    reply.nStatus = nStatus;
    reply.pBody = std::make_shared<const std::string>(std::move(body));
    return reply;
}

CHttpReply PlainText(int nStatus, std::string line)
{
    CHttpReply reply = Reply(nStatus, std::move(line) + "\n");
    reply.pszContentType = kPlainTextContentType;
    return reply;
}

// The database is away (or broken): nothing was stored, and the reply has
// no marker, so the game reports the failure and the player can retry.
CHttpReply ServerError(const CPageTexts& texts)
{
    return Reply(503, ErrorPage(texts, texts.strServerError, texts.strServerErrorMessage));
}

}  // namespace

CHttpReply CTopScoreSite::Handle(std::string_view method, std::string_view path,
                                 std::string_view rawQuery, std::time_t now)
{
    // A table page answers in its language, errors too; the rest is Czech.
    const CPageTexts* pTableTexts = TableTexts(path);
    const CPageTexts& texts = pTableTexts != nullptr ? *pTableTexts : Czech();
    const bool bHead = method == "HEAD";
    if (method != "GET" && !bHead) {
        CHttpReply reply =
            path == kScoresPath
                ? PlainText(405, "only GET and HEAD are answered")
                : Reply(405, ErrorPage(texts, texts.strBadMethod, texts.strBadMethodMessage));
        reply.bListAllowedMethods = true;
        return reply;
    }
    if (path == "/")
        return Reply(200, HomePage());
    if (path == kSubmitPath)
        return Submit(rawQuery, !bHead, now);
    if (pTableTexts != nullptr)
        return Table(*pTableTexts, rawQuery, now);
    if (path == kScoresPath)
        return Scores(rawQuery, now);
    return Reply(404, ErrorPage(Czech(), "Stránka nenalezena", "Taková stránka tu není."));
}

CHttpReply CTopScoreSite::Submit(std::string_view rawQuery, bool bRecord, std::time_t now)
{
    const CQueryString query(rawQuery);
    CScoreEntry entry;
    std::string strError;
    if (!ParseSubmission(query, entry, strError))
        return Reply(400, ErrorPage(Czech(), "Výsledek nebyl zapsán", strError));
    if (bRecord && !m_store.Add(entry, now))
        return ServerError(Czech());
    return Reply(200, SubmittedPage(entry.nPlayground));
}

CHttpReply CTopScoreSite::Table(const CPageTexts& texts, std::string_view rawQuery, std::time_t now)
{
    const CQueryString query(rawQuery);
    CTableRequest request;
    std::string strError;
    if (!ParseTableRequest(query, texts, request, strError))
        return Reply(400, ErrorPage(texts, texts.strBadQuery, strError));

    const int nDay = request.bToday ? IScoreStore::LocalDay(now) : 0;
    // Read before the rows: a page kept under this generation can only be
    // older than the store, never newer.
    const std::uint64_t nGeneration = m_store.Generation();
    std::optional<CTableRow> highlighted;
    if (request.bHighlight) {
        CTableRow row;
        bool bFound = false;
        if (!m_store.Find(request.nPlayground, nDay, request.strName, request.nScore,
                          request.strEmail, row, bFound) ||
            (bFound && !m_store.Rank(request.nPlayground, nDay, row)))
            return ServerError(texts);
        if (bFound)
            highlighted = std::move(row);
    }
    // The plain page serves as it is, and, when the highlighted entry lies
    // below its rows and no entry came in meanwhile, with that entry added.
    const bool bBelowTop = highlighted && highlighted->nRank > kTableLength;
    if (!request.bHighlight || bBelowTop) {
        CTablePageCache::PagePtr page =
            m_pageCache.Find(texts.eLanguage, request.nPlayground, nDay, nGeneration);
        if (!page) {
            std::vector<CTableRow> rows;
            if (!m_store.Top(request.nPlayground, nDay, kTableLength, rows))
                return ServerError(texts);
            CTableRequest plain = request;
            plain.bHighlight = false;
            page = std::make_shared<const std::string>(
                TablePage(texts, plain, rows, std::nullopt, now));
            m_pageCache.Store(texts.eLanguage, request.nPlayground, nDay, nGeneration, page);
        }
        CHttpReply reply;
        if (!bBelowTop)
            reply.pBody = std::move(page);
        else if (m_store.Generation() == nGeneration)
            reply.pBody =
                std::make_shared<const std::string>(WithOwnEntry(texts, *page, *highlighted));
        if (reply.pBody)
            return reply;
    }
    std::vector<CTableRow> rows;
    if (!m_store.Top(request.nPlayground, nDay, kTableLength, rows))
        return ServerError(texts);
    return Reply(200, TablePage(texts, request, rows, highlighted, now));
}

CHttpReply CTopScoreSite::Scores(std::string_view rawQuery, std::time_t now)
{
    const CQueryString query(rawQuery);
    CScoresRequest request;
    std::string strError;
    if (!ParseScoresRequest(query, request, strError))
        return PlainText(400, strError);

    // The same day, generation and rows as the table pages.
    const int nDay = request.bToday ? IScoreStore::LocalDay(now) : 0;
    const std::uint64_t nGeneration = m_store.Generation();
    CHttpReply reply;
    reply.pszContentType = kJsonContentType;
    reply.pBody = m_pageCache.FindJson(request.nPlayground, nDay, request.nLimit, nGeneration);
    if (!reply.pBody) {
        std::vector<CTableRow> rows;
        if (!m_store.Top(request.nPlayground, nDay, request.nLimit, rows))
            return PlainText(503, "the score database is not answering; try again later");
        reply.pBody = std::make_shared<const std::string>(ScoresJson(request, rows));
        m_pageCache.StoreJson(request.nPlayground, nDay, request.nLimit, nGeneration, reply.pBody);
    }
    return reply;
}
