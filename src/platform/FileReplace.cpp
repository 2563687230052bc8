#include "FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Sets errno when it fails.
bool WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Keeps the regular file at path as path + ".bad", replacing an older one;
// the file stays at path too until the new one is renamed over it. The
// caller holds the lock, so the fixed name of the link is ours alone.
bool KeepAsBad(const std::string& path)
{
    const std::string bad = path + ".bad";
    const std::string link = bad + ".new";
    unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) == 0)
        return rename(link.c_str(), bad.c_str()) == 0;
    // A file system without hard links: move it aside instead.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return rename(path.c_str(), bad.c_str()) == 0;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes, bool bKeepOld, int* pError)
{
    int error = 0;
    auto failed = [&] {
        error = errno;
        return false;
    };
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        if (pError)
            *pError = errno;
        return false;
    }
    struct stat old {};
    bool ok = true;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = fchmod(fd, old.st_mode & 07777) == 0 || failed();
    ok = ok && (WriteAll(fd, bytes) || failed()) && (fsync(fd) == 0 || failed());
    ok = (close(fd) == 0 || failed()) && ok;
    if (ok && bKeepOld)
        ok = KeepAsBad(path) || failed();
    if (ok)
        ok = rename(temp.c_str(), path.c_str()) == 0 || failed();
    if (!ok) {
        unlink(temp.c_str());
        if (pError)
            *pError = error;
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

std::string ResolveLinks(const std::string& path)
{
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::string target(4096, '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0)
            return current;  // no link (or nothing there): this is the file
        if (static_cast<size_t>(n) >= target.size())
            return path;
        target.resize(static_cast<size_t>(n));
        if (target.empty())
            return path;
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return path;
}
