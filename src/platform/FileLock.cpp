#include "FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CFileLock::CFileLock(const std::string& path)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        m_nError = errno;
        return;
    }
    int rc;
    do
        rc = flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_nError = errno;
        close(fd);
        return;
    }
    m_fd = fd;
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        close(m_fd);  // releases the lock
}
