/*
 * Routes a request by path and method to a private handler that parses the query, asks the score
 * store and wraps the result in a CHttpReply. Handlers return early with an error reply as soon as
 * a step fails, so the code after a check can rely on it. Table pages and the JSON list share a
 * page cache keyed by the store's generation, which is read before the rows. Submissions and
 * replay uploads also have entry points of their own, outside Handle, because they may take long.
 */
#include "TopScoreSite.h"

#include "EntryToken.h"
#include "GameHash.h"
#include "Pages.h"
#include "QueryString.h"
#include "ScoresJson.h"
#include "Submission.h"
#include "TableRequest.h"
#include "VerifyUpload.h"

#include <optional>
#include <vector>

namespace {

using protocol::kScoresPath;  // its errors are one line of plain English
using protocol::kSubmitPath;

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

// The content type stays the struct's default, HTML; callers with another kind of body set it
// afterwards.
CHttpReply Reply(int nStatus, std::string body)
{
    CHttpReply reply;
    reply.nStatus = nStatus;
    reply.pBody = std::make_shared<const std::string>(std::move(body));
    return reply;
}

// Adds the line end itself, so callers pass the line without one.
CHttpReply PlainText(int nStatus, std::string line)
{
    CHttpReply reply = Reply(nStatus, std::move(line) + "\n");
    reply.pszContentType = kPlainTextContentType;
    return reply;
}

// The answers to an upload: one line of plain text.
CHttpReply TextReply(int nStatus, std::string_view line)
{
    return PlainText(nStatus, std::string(line));
}

// The database is away (or broken): nothing was stored, and the reply has
// no marker, so the game reports the failure and the player can retry.
CHttpReply ServerError(const CPageTexts& texts)
{
    return Reply(503, ErrorPage(texts, texts.strServerError, texts.strServerErrorMessage));
}

// The submission's entry, or the reply that refuses it.
std::optional<CHttpReply> ReadSubmission(std::string_view rawQuery, CScoreEntry& entry)
{
    const CQueryString query(rawQuery);
    std::string strError;
    // A returned reply means refusal; nullopt means that entry has been read and may be stored.
    // The language is Czech here because the submission has no page in another language.
    if (!ParseSubmission(query, entry, strError))
        return Reply(400, ErrorPage(Czech(), "Výsledek nebyl zapsán", strError));
    return std::nullopt;
}

// The reply to a committed entry: the page with the marker, and what a
// replay upload must name.
CHttpReply StoredReply(int nPlayground, std::int64_t nId, const std::string& token)
{
    CHttpReply reply = Reply(200, SubmittedPage(nPlayground));
    reply.headers = {{kEntryIdHeader, std::to_string(nId)}, {kEntryTokenHeader, token}};
    return reply;
}

}  // namespace

// HEAD is left out on purpose: it records nothing, so Handle can answer it without a commit to
// wait for.
bool CTopScoreSite::StoresEntry(std::string_view method, std::string_view path)
{
    return method == "GET" && path == kSubmitPath;
}

CHttpReply CTopScoreSite::Handle(std::string_view method, std::string_view path,
                                 std::string_view rawQuery, std::time_t now)
{
    // A table page and the English home page answer in their language,
    // errors too; the rest is Czech.
    const CPageTexts* pTableTexts = TableTexts(path);
    const CPageTexts& english = PageTexts(ELanguage::English);
    const CPageTexts& texts = pTableTexts != nullptr        ? *pTableTexts
                              : path == english.strHomePath ? english
                                                            : Czech();
    const bool bHead = method == "HEAD";
    // Comes before the general method check, whose 405 would name GET and HEAD as allowed. Here
    // even a POST is refused, so the caller must pass uploads to Verify before it gets this far.
    if (path == kVerifyPath) {
        CHttpReply reply = TextReply(405, "replays are uploaded with POST");
        reply.bListAllowedMethods = true;
        reply.szAllowedMethods = "POST";
        return reply;
    }
    // From here on the method is GET or HEAD, and both take the same routes; the submission is the
    // one route that treats them differently.
    if (method != "GET" && !bHead) {
        CHttpReply reply =
            path == kScoresPath
                ? PlainText(405, "only GET and HEAD are answered")
                : Reply(405, ErrorPage(texts, texts.strBadMethod, texts.strBadMethodMessage));
        reply.bListAllowedMethods = true;
        return reply;
    }
    for (const ELanguage language : kLanguages)
        if (path == PageTexts(language).strHomePath)
            return Reply(200, HomePage(PageTexts(language)));
    // For GET this is the blocking way to store an entry; the overload with a callback does the
    // same without holding up the calling thread.
    if (path == kSubmitPath)
        return Submit(rawQuery, !bHead, now);
    if (pTableTexts != nullptr)
        return Table(*pTableTexts, rawQuery, now);
    if (path == kScoresPath)
        return Scores(rawQuery, now);
    if (path == kReplayPath)
        return ServeReplay(rawQuery);
    return Reply(404, ErrorPage(Czech(), "Stránka nenalezena", "Taková stránka tu není."));
}

CHttpReply CTopScoreSite::Submit(std::string_view rawQuery, bool bRecord, std::time_t now)
{
    CScoreEntry entry;
    if (std::optional<CHttpReply> refusal = ReadSubmission(rawQuery, entry))
        return std::move(*refusal);
    // A HEAD request is validated like a GET and gets the same page, but nothing is stored and the
    // reply lacks the entry's id and token headers.
    if (!bRecord)
        return Reply(200, SubmittedPage(entry.nPlayground));
    const std::string token = NewEntryToken();
    std::int64_t nId = 0;
    // The empty token is tested first, so that no entry is stored without a token: its replay
    // could not be uploaded later.
    if (token.empty() || !m_store.Add(entry, now, token, nId))
        return ServerError(Czech());
    return StoredReply(entry.nPlayground, nId, token);
}

// Refusals and a failed token call done at once on this thread; otherwise done is handed on to the
// store, and the reply is built when the outcome is known.
void CTopScoreSite::Submit(std::string_view rawQuery, std::time_t now, ReplyDone done)
{
    CScoreEntry entry;
    if (std::optional<CHttpReply> refusal = ReadSubmission(rawQuery, entry))
        return done(std::move(*refusal));
    std::string token = NewEntryToken();
    if (token.empty())
        return done(ServerError(Czech()));
    // The callback may run after this function has returned, so it captures copies of the
    // playground and the token and takes over done, and refers to no local variable.
    const int nPlayground = entry.nPlayground;
    m_store.AddLater(entry, now, token,
                     [nPlayground, token, done = std::move(done)](bool bStored, std::int64_t nId) {
                         done(bStored ? StoredReply(nPlayground, nId, token)
                                      : ServerError(Czech()));
                     });
}

// The checks run from cheap to expensive: query, size, one lookup, token, and only then the
// replay, which is played in full. The token is compared before the verified flag is reported, so
// a wrong token gets 403 whether or not the entry is verified.
CHttpReply CTopScoreSite::Verify(std::string_view rawQuery, std::string_view body)
{
    const CQueryString query(rawQuery);
    std::int64_t nId = 0;
    std::string token;
    if (!ParseVerifyQuery(query, nId, token))
        return TextReply(400, "the query must be id=<entry id>&token=<32 hex digits>");
    if (body.size() > kMaxUploadBytes)
        return UploadTooLarge();
    CStoredEntry entry;
    bool bFound = false;
    // Two different failures: a false return means the store could not answer (503), while bFound
    // false means it answered that there is no such entry (404).
    if (!m_store.FindEntry(nId, entry, bFound))
        return TextReply(503, "the score database is not answering; try again later");
    if (!bFound)
        return TextReply(404, "no such entry");
    if (!SameEntryToken(token, entry.strToken))
        return TextReply(403, "wrong token for this entry");
    if (entry.bVerified)
        return TextReply(409, "the entry is verified already");

    std::string reason;
    CProvenGame proven;
    const CVerifyTarget target{entry.nPlayground, entry.nUsers, entry.nScore, entry.strName,
                               static_cast<std::int64_t>(entry.tCreated)};
    // NoReplay and Mismatch leave the function here; Proven alone goes on to the marking below.
    switch (CheckReplay(body, target, reason, &proven)) {
    case EReplayVerdict::NoReplay: return TextReply(400, "no valid replay: " + reason);
    case EReplayVerdict::Mismatch:
        return TextReply(422, "the replay does not prove the entry: " + reason);
    case EReplayVerdict::Proven: break;
    }
    CVerifiedReplay verified;
    verified.bytes = body;
    // The proven game's bytes leave out names, control schemes, sound and clock, so the same game
    // uploaded under another name has the same hash and can be recognised as used.
    verified.strGameHash = GameHash(proven.strGame);
    verified.nSpeed = proven.nSpeed;
    verified.nPlayground = entry.nPlayground;
    verified.nKeptReplays = m_nKeptReplays;
    EMarkOutcome outcome = EMarkOutcome::AlreadyVerified;
    // The store decides again whether the entry is unverified, since another upload may have
    // proved it while this replay was being played; the check made earlier merely saves the work.
    if (!m_store.MarkVerified(nId, verified, outcome))
        return TextReply(503, "the score database is not answering; try again later");
    switch (outcome) {
    case EMarkOutcome::AlreadyVerified: return TextReply(409, "the entry is verified already");
    case EMarkOutcome::GameUsed:
        return TextReply(409, "the replay's game proved another entry already");
    case EMarkOutcome::Marked: break;
    }
    return TextReply(200, "verified");
}

CHttpReply CTopScoreSite::UploadTooLarge()
{
    // With the limit at 256 * 1024 bytes the message says 256 KiB.
    return TextReply(413, "the replay is larger than " + std::to_string(kMaxUploadBytes / 1024) +
                              " KiB");
}

CHttpReply CTopScoreSite::TooManyChecks()
{
    return TextReply(429, "too many replays are being checked; try again later");
}

CHttpReply CTopScoreSite::UploadsBusy()
{
    return TextReply(503, "too many replays are being uploaded; try again later");
}

CHttpReply CTopScoreSite::ChecksStopped()
{
    return TextReply(503, "the server is stopping; try again later");
}

CHttpReply CTopScoreSite::ServeReplay(std::string_view rawQuery)
{
    std::int64_t nId = 0;
    if (!ParseEntryId(CQueryString(rawQuery), nId))
        return TextReply(400, "the query must be id=<entry id>");
    std::string bytes;
    EReplayState state = EReplayState::Missing;
    if (!m_store.LoadReplay(nId, bytes, state))
        return TextReply(503, "the score database is not answering; try again later");
    // A replay that is absent gets 404, one that was kept once and then dropped gets 410, so a
    // client can tell the two apart.
    if (state == EReplayState::Missing)
        return TextReply(404, "no replay of such an entry");
    if (state == EReplayState::Dropped)
        return TextReply(410, "the entry is verified, but its replay is no longer kept: only the "
                              "best entries' replays are");
    CHttpReply reply = Reply(200, std::move(bytes));
    reply.pszContentType = kReplayContentType;
    // nId came through ParseEntryId, so the file name has nothing but digits in its variable part
    // and cannot break out of the quotes.
    reply.headers = {{"Content-Disposition",
                      "attachment; filename=\"glidex-" + std::to_string(nId) + ".glxr\""}};
    return reply;
}

CHttpReply CTopScoreSite::Table(const CPageTexts& texts, std::string_view rawQuery, std::time_t now)
{
    const CQueryString query(rawQuery);
    CTableRequest request;
    std::string strError;
    if (!ParseTableRequest(query, texts, request, strError))
        return Reply(400, ErrorPage(texts, texts.strBadQuery, strError));

    // Day 0 stands for the overall table, in the store's calls and in the cache key alike.
    const int nDay = request.bToday ? IScoreStore::LocalDay(now) : 0;
    // Read before the rows: a page kept under this generation can only be
    // older than the store, never newer.
    const std::uint64_t nGeneration = m_store.Generation();
    std::optional<CTableRow> highlighted;
    if (request.bHighlight) {
        CTableRow row;
        bool bFound = false;
        // The rank is asked for only when the entry was found. A failure of either call is a 503,
        // but an entry that is not found is no error: the table is then shown without it.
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
    // A named entry that is missing or ranks from 1 to 100 skips this block, because the plain
    // page cannot show it highlighted; at rank 101 and beyond the plain rows are right as they
    // are.
    if (!request.bHighlight || bBelowTop) {
        CTablePageCache::PagePtr page =
            m_pageCache.Find(texts.eLanguage, request.nPlayground, nDay, nGeneration);
        if (!page) {
            std::vector<CTableRow> rows;
            if (!m_store.Top(request.nPlayground, nDay, kTableLength, rows))
                return ServerError(texts);
            // The kept page goes to other visitors too, so it is built without the highlight even
            // when this query names an entry.
            CTableRequest plain = request;
            plain.bHighlight = false;
            page = std::make_shared<const std::string>(
                TablePage(texts, plain, rows, std::nullopt, now));
            m_pageCache.Store(texts.eLanguage, request.nPlayground, nDay, nGeneration, page);
        }
        CHttpReply reply;
        // If the generation has moved on, the rank and the cached rows may come from different
        // states of the table. The body then stays empty, and control falls through to the fresh
        // page below.
        if (!bBelowTop)
            reply.pBody = std::move(page);
        else if (m_store.Generation() == nGeneration)
            reply.pBody =
                std::make_shared<const std::string>(WithOwnEntry(texts, *page, *highlighted));
        if (reply.pBody)
            return reply;
    }
    // This page is made for one query and is not put in the cache, where others would get its
    // highlight.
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
    // The limit is part of the key, as lists of 10 and of 50 entries are different bodies. An
    // empty pointer means nothing usable was kept, and the list is built and stored below.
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
