// The reading side of the SQLite score database: read-only connections,
// each with the statements of the table pages prepared once, kept in a
// pool. A read borrows an idle connection, or opens a new one when every
// one is busy, and hands it back when done, so that every thread reading at
// once has a connection of its own and none waits for another's read; in
// WAL mode none waits for the writer either. Safe to call from any thread.
#pragma once

#include "ScoreStorage.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSqliteReaders {
public:
    CSqliteReaders();
    ~CSqliteReaders();
    CSqliteReaders(const CSqliteReaders&) = delete;
    CSqliteReaders& operator=(const CSqliteReaders&) = delete;

    // The database file the connections open from now on.
    void SetPath(const std::string& path);
    // Whether a connection opens and prepares its statements; a broken
    // database shows here rather than at the first page.
    bool CanRead();
    // Closes the idle connections.
    void Clear();

    // The queries of IScoreStore's methods of the same names.
    bool Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows);
    bool Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
              const std::string& strEmail, CTableRow& row, bool& bFound);
    bool Rank(int nPlayground, int nDay, CTableRow& row);
    bool FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound);
    bool LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state);

private:
    struct CReader;
    class CLease;

    std::unique_ptr<CReader> Acquire();
    void Release(std::unique_ptr<CReader> reader);

    std::mutex m_lock;
    std::string m_strPath;
    std::vector<std::unique_ptr<CReader>> m_idle;
};
