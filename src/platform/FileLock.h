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

private:
    int m_fd = -1;
};
