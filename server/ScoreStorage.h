// What the site needs of a score database, whichever holds it: the embedded
// SQLite file (CScoreStore) or a shared PostgreSQL database (CPgScoreStore).
// Every call is safe from any thread; a call that returns false found the
// database unusable for now and changed nothing the caller can rely on.
#pragma once

#include "ScoreEntry.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IScoreStore {
public:
    virtual ~IScoreStore() = default;

    // The server's local date of a moment as yyyymmdd.
    static int LocalDay(std::time_t t)
    {
        std::tm local{};
        localtime_r(&t, &local);
        return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    }

    virtual void Close() = 0;

    // Stores the entry as made at the given time, with the token that lets
    // its player prove it later, and sets nId to its id. When this returns
    // true the entry is committed.
    virtual bool Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                     std::int64_t& nId) = 0;

    // Called once with what became of an entry: bStored tells whether it is
    // committed, nId is its id when it is.
    using AddDone = std::function<void(bool bStored, std::int64_t nId)>;

    // Stores the entry as Add does, and calls done once it is committed or
    // has failed: on this thread before the call returns, or, where entries
    // are committed in batches, later on the store's writer thread. done must
    // be quick; the batch after it waits for it.
    virtual void AddLater(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                          AddDone done) = 0;

    // Grows with every entry this process stores or marks verified; what was
    // read at one value stays valid until it changes, as far as this
    // process's own changes go.
    virtual std::uint64_t Generation() const = 0;

    // The best nLimit entries of one playground size, best first, ties by
    // age; nDay 0 means all days, else only entries of that local day.
    virtual bool Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows) = 0;

    // The newest entry of that table with this name, score and e-mail
    // (without its rank). Returns false on a database error; bFound tells
    // whether one exists.
    virtual bool Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
                      const std::string& strEmail, CTableRow& row, bool& bFound) = 0;

    // Sets row.nRank: one more than the entries of that table above it. A
    // handful of index lookups, however deep the entry lies.
    virtual bool Rank(int nPlayground, int nDay, CTableRow& row) = 0;

    // The entry with this id; bFound tells whether there is one.
    virtual bool FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound) = 0;

    // Marks the entry verified with the game's hash and speed and keeps its
    // replay, in one transaction, unless it is verified already or the game
    // proved another entry; then drops the replays of that playground
    // beyond its nKeptReplays best entries with one.
    virtual bool MarkVerified(std::int64_t nId, const CVerifiedReplay& replay,
                              EMarkOutcome& outcome) = 0;

    // The kept replay of a verified entry, and whether there is one.
    virtual bool LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state) = 0;
};
