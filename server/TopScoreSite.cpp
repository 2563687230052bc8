#include "TopScoreSite.h"

#include "Pages.h"
#include "QueryString.h"
#include "Submission.h"
#include "TableRequest.h"

#include <optional>
#include <vector>

namespace {

constexpr std::string_view kSubmitPath = "/glidex/cz/glidex.asp";
constexpr std::string_view kTablePath = "/glidex/cz/topscore_cz.asp";

CHttpReply Reply(int nStatus, std::string body)
{
    CHttpReply reply;
    reply.nStatus = nStatus;
    reply.pBody = std::make_shared<const std::string>(std::move(body));
    return reply;
}

// The database is away (or broken): nothing was stored, and the reply has
// no marker, so the game reports the failure and the player can retry.
CHttpReply ServerError()
{
    return Reply(503, ErrorPage("Chyba serveru",
                                "Databáze výsledků teď neodpovídá. Zkuste to prosím později."));
}

}  // namespace

CHttpReply CTopScoreSite::Handle(std::string_view method, std::string_view path,
                                 std::string_view rawQuery, std::time_t now)
{
    const bool bHead = method == "HEAD";
    if (method != "GET" && !bHead) {
        CHttpReply reply =
            Reply(405, ErrorPage("Nepovolená metoda", "Tento server odpovídá jen na GET a HEAD."));
        reply.bListAllowedMethods = true;
        return reply;
    }
    if (path == "/")
        return Reply(200, HomePage());
    if (path == kSubmitPath)
        return Submit(rawQuery, !bHead, now);
    if (path == kTablePath)
        return Table(rawQuery, now);
    return Reply(404, ErrorPage("Stránka nenalezena", "Taková stránka tu není."));
}

CHttpReply CTopScoreSite::Submit(std::string_view rawQuery, bool bRecord, std::time_t now)
{
    const CQueryString query(rawQuery);
    CScoreEntry entry;
    std::string strError;
    if (!ParseSubmission(query, entry, strError))
        return Reply(400, ErrorPage("Výsledek nebyl zapsán", strError));
    if (bRecord && !m_store.Add(entry, now))
        return ServerError();
    return Reply(200, SubmittedPage(entry.nPlayground));
}

CHttpReply CTopScoreSite::Table(std::string_view rawQuery, std::time_t now)
{
    const CQueryString query(rawQuery);
    CTableRequest request;
    std::string strError;
    if (!ParseTableRequest(query, request, strError))
        return Reply(400, ErrorPage("Chybný dotaz", strError));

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
            return ServerError();
        if (bFound)
            highlighted = std::move(row);
    }
    // The plain page serves as it is, and, when the highlighted entry lies
    // below its rows and no entry came in meanwhile, with that entry added.
    const bool bBelowTop = highlighted && highlighted->nRank > kTableLength;
    if (!request.bHighlight || bBelowTop) {
        CTablePageCache::PagePtr page = m_pageCache.Find(request.nPlayground, nDay, nGeneration);
        if (!page) {
            std::vector<CTableRow> rows;
            if (!m_store.Top(request.nPlayground, nDay, kTableLength, rows))
                return ServerError();
            CTableRequest plain = request;
            plain.bHighlight = false;
            page = std::make_shared<const std::string>(TablePage(plain, rows, std::nullopt, now));
            m_pageCache.Store(request.nPlayground, nDay, nGeneration, page);
        }
        CHttpReply reply;
        if (!bBelowTop)
            reply.pBody = std::move(page);
        else if (m_store.Generation() == nGeneration)
            reply.pBody = std::make_shared<const std::string>(WithOwnEntry(*page, *highlighted));
        if (reply.pBody)
            return reply;
    }
    std::vector<CTableRow> rows;
    if (!m_store.Top(request.nPlayground, nDay, kTableLength, rows))
        return ServerError();
    return Reply(200, TablePage(request, rows, highlighted, now));
}
