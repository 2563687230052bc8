// An advisory lock (flock) on a lock file, held while the object lives, so
// that two copies of the game never rewrite the same file at once.
#pragma once

#include <string>

class CFileLock {
public:
    // Creates the lock file when missing and waits for the exclusive lock.
    explicit CFileLock(const std::string& path);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool IsLocked() const { return m_fd >= 0; }
    // Why the lock could not be taken (an errno value); 0 when it is held.
    int Error() const { return m_nError; }

private:
    int m_fd = -1;
    int m_nError = 0;
};
