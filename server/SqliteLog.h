// The write-ahead log of the SQLite score database, kept near a size limit.
// A thread of its own copies the log into the database (a checkpoint), so
// that no commit waits for that: at most a second after a write, or sooner
// once enough entries came in. It never blocks the writer, but under steady
// writes it never finds the whole log copied at once, and only then may
// SQLite start the log over from its beginning: left to itself the log
// grows by every batch, without end. So once the log passes the limit, the
// checkpoint thread copies it in passes until the writer added little
// during the last one, and then the writer thread, between two batches,
// copies that rest itself and waits a moment for readers still reading from
// the log (a RESTART checkpoint); its next batch writes the log from the
// beginning and cuts the file back to the limit (journal_size_limit). At
// twice the limit the writer restarts the log without waiting for the
// checkpoint thread. A reader that holds its snapshot longer keeps the log
// as it is: the writer tries again once the log has grown by half the limit
// more.
#pragma once

#include "SqliteConnection.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CSqliteLog {
public:
    // nLogLimit: the size in bytes past which the writer restarts the log.
    // generation: the store's count of writes, which the checkpoint thread
    // follows.
    CSqliteLog(std::uint64_t nLogLimit, const std::atomic<std::uint64_t>& generation);
    ~CSqliteLog();
    CSqliteLog(const CSqliteLog&) = delete;
    CSqliteLog& operator=(const CSqliteLog&) = delete;

    // Sets the limit on the writer's connection, which writeLock guards,
    // and follows the length of the log after its commits.
    bool Attach(CSqliteConnection& writer, std::mutex& writeLock, std::string& strError);
    // Starts the checkpoint thread on a connection of its own.
    void Start(const std::string& path);
    // Ends the checkpoint thread.
    void Stop();

    // The writer stored nStored entries, the generation being nBefore
    // before them: every so many, the checkpoint thread copies the log.
    void NoteStored(std::uint64_t nBefore, std::uint64_t nStored);

    // On the writer thread, between batches: restarts the log once it has
    // passed the limit.
    void KeepBounded();

private:
    void RunCheckpoints(const std::string& path);
    // SQLite's hook after each commit of the writer: the log's length.
    static int OnLogCommitted(void* pLog, sqlite3* db, const char* dbName, int nFrames);

    const std::atomic<std::uint64_t>& m_nGeneration;
    CSqliteConnection* m_pWriter = nullptr;
    std::mutex* m_pWriteLock = nullptr;

    // The log's limit in bytes and in pages, and its length in pages after
    // the writer's last commit.
    std::uint64_t m_nLogLimit;
    int m_nLogLimitFrames = 0;
    std::atomic<int> m_nLogFrames{0};
    // The writer thread's: at which length it asks the checkpoint thread to
    // catch up with the log (the limit, or more after a restart that
    // readers held off), whether it asked, and at which length it restarts
    // the log without waiting for that.
    int m_nCatchUpAtFrames = 0;
    bool m_bCatchUpAsked = false;
    int m_nRestartAtFrames = 0;
    // Set by the checkpoint thread once it caught up: the writer restarts
    // the log between its next two batches.
    std::atomic<bool> m_bRestartReady{false};

    // Held by whoever checkpoints: SQLite lets one checkpoint run at a time
    // and fails a second one at once.
    std::mutex m_checkpointRunLock;
    std::mutex m_checkpointLock;
    std::condition_variable m_checkpointWake;
    std::uint64_t m_nCheckpointed = 0;  // generation at the last checkpoint
    bool m_bStopCheckpoints = false;
    bool m_bCatchUpWanted = false;
    std::thread m_checkpointer;
};
