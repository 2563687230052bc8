/*
 * Writes finished replays into one folder, prunes the oldest and lists what is there. Save and the
 * background path both end in SaveOrExplain, which writes a hidden temporary file, syncs it,
 * renames it to a free name and then prunes. SaveInBackground only queues the bytes and starts the
 * worker when there is none; RunWorker takes the entries in order and saves them outside the
 * queue's lock. The queue lock and the save lock are separate, so queueing does not wait for a
 * disk write. The destructor lets the worker empty the queue before joining it.
 */
#include "ReplayFolder.h"

#include "ReplayNamePart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".glxr";
// "2026-12-16_14-03-27_", the start of every name FileName makes.
constexpr std::size_t kStampBytes = 20;
// With four names of 24 bytes and a one-digit size, FileName makes at most 19 + 6 + 4 * 25 + 5 =
// 130 bytes, within kMaxFileNameBytes.
constexpr std::size_t kMaxNameBytes = 24;
constexpr std::size_t kMaxNames = 4;
// A longer name is refused: with "-999", or as the temporary file with a
// dot before and ".XXXXXX" after, it still fits the file system's 255 bytes.
constexpr std::size_t kMaxFileNameBytes = 200;
constexpr int kMaxSuffix = 999;

bool EndsWithExtension(std::string_view name)
{
    // Strictly longer: a bare ".glxr" is refused, so cutting the extension off always leaves
    // something.
    return name.size() > kExtension.size() &&
           name.substr(name.size() - kExtension.size()) == kExtension;
}

// A name Save accepts: a plain, visible file name ending in ".glxr".
bool IsPlainReplayName(std::string_view name)
{
    // EndsWithExtension has to come first, as it proves the name non-empty, which front() needs. A
    // zero byte would cut the path short once it is passed on as a C string.
    return EndsWithExtension(name) && name.size() <= kMaxFileNameBytes && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A name as FileName makes it, which pruning may remove: it starts with the
// time stamp.
bool IsNamedByFolder(std::string_view name)
{
    // A '0' stands for any digit, any other character for itself. Only the form counts, so the
    // all-zero stamp of FileName matches too and sorts as the oldest.
    constexpr std::string_view kPattern = "0000-00-00_00-00-00_";
    static_assert(kPattern.size() == kStampBytes);
    // Also keeps name[i] below within the name.
    if (!EndsWithExtension(name) || name.size() < kStampBytes + kExtension.size())
        return false;
    for (std::size_t i = 0; i < kStampBytes; ++i) {
        const bool bDigit = name[i] >= '0' && name[i] <= '9';
        if (kPattern[i] == '0' ? !bDigit : name[i] != kPattern[i])
            return false;
    }
    return true;
}

// The replays in dir: those named by time, the newest first, then any
// others. Names are compared without ".glxr", so that "X-2.glxr", saved
// after "X.glxr" in the same second, comes before it.
std::vector<std::string> ReplayNames(const std::string& dir, bool bNamedByFolderOnly)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that is missing or cannot be read sets error and gives an empty list; an error on
    // the way ends the walk with the names found so far.
    for (auto it = fs::directory_iterator(dir, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.front() == '.' || !EndsWithExtension(name))
            continue;
        if (bNamedByFolderOnly && !IsNamedByFolder(name))
            continue;
        // An error code of its own, so that one entry whose type cannot be read does not end the
        // walk; such an entry counts as no directory and is listed.
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](std::string_view a, std::string_view b) {
        const bool bTimedA = IsNamedByFolder(a);
        const bool bTimedB = IsNamedByFolder(b);
        if (bTimedA != bTimedB)
            return bTimedA;
        // Greater comes first. With the extension left on, "X.glxr" would beat "X-2.glxr", because
        // '.' sorts after '-'; without it "X" is a prefix of "X-2" and so the smaller.
        return a.substr(0, a.size() - kExtension.size()) >
               b.substr(0, b.size() - kExtension.size());
    });
    return names;
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

// Sets errno when it fails.
bool WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal that interrupts it before any byte is written only means another try.
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder and each missing folder above it, new ones for their owner
// alone.
bool MakeFolder(const std::string& dir, std::string& error)
{
    // Collected from the deepest up: for /a/b/c with only /a there, this holds /a/b/c, then /a/b,
    // and the loop below creates them in reverse.
    std::vector<fs::path> missing;
    struct stat st {};
    for (fs::path path = dir; !path.empty() && stat(path.c_str(), &st) != 0;) {
        if (errno != ENOENT)
            break;  // reported below
        missing.push_back(path);
        fs::path parent = path.parent_path();
        // The root is its own parent; without this the walk would not end there. A relative path
        // ends it by becoming empty.
        if (parent == path)
            break;
        path = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is no failure, since another process may have made the folder meanwhile. Whether
        // it really is a folder is checked below.
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + it->string() + ": " + ErrorText(errno);
            return false;
        }
    }
    if (stat(dir.c_str(), &st) != 0) {
        error = dir + ": " + ErrorText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = dir + ": " + ErrorText(ENOTDIR);
        return false;
    }
    return true;
}

// Renames from to to unless to is taken: 0, EEXIST when it is, or another
// errno value.
int MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    // The kernel checks and renames in one step, so a file that another process puts there at the
    // same moment is not overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot rename so (NFS): a hard link replaces
    // nothing either.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    // Both names now lead to the same file; this drops the temporary one and leaves the data in
    // place.
    unlink(from.c_str());
    return 0;
}

// The new name is an entry of the folder, so syncing the file alone does not make the name last
// through a crash. Errors are ignored: the replay already has its name.
void SyncFolder(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

CReplayFolder::CReplayFolder(std::string dir) : m_strDir(std::move(dir)) {}

CReplayFolder::~CReplayFolder()
{
    {
        // Set under the lock, or the worker could test the flag just before the change, start
        // waiting just after the notification and sleep on while join waits for it.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_bStopping = true;
    }
    m_queueChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::string CReplayFolder::DefaultDir()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/glidex/replays";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/glidex/replays";
    return {};
}

std::string CReplayFolder::FileName(std::time_t when, int playgroundSize,
                                    const std::vector<std::string>& playerNames)
{
    // A time the calendar cannot show in four digits gets zeros; the name
    // keeps its form.
    std::tm local{};
    // The zeros stay unless the year fits. tm_year counts from 1900, so -1900 to 8099 stands for
    // the years 0 to 9999.
    char stamp[64] = "0000-00-00_00-00-00";
    if (localtime_r(&when, &local) && local.tm_year >= -1900 && local.tm_year <= 9999 - 1900)
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name = stamp;
    name += "_size" + std::to_string(playgroundSize);
    const std::size_t count = std::min(playerNames.size(), kMaxNames);
    for (std::size_t i = 0; i < count; ++i) {
        // ReplayNamePart lets no '-' through, so a '-' after the size parts two players or begins
        // a suffix added by SaveOrExplain.
        name += i == 0 ? '_' : '-';
        name += ReplayNamePart(playerNames[i], kMaxNameBytes);
    }
    name += kExtension;
    return name;
}

bool CReplayFolder::Save(const std::string& bytes, const std::string& fileName)
{
    std::string error;
    return SaveOrExplain(bytes, fileName, error);
}

bool CReplayFolder::SaveOrExplain(const std::string& bytes, const std::string& fileName,
                                  std::string& error)
{
    try {
        if (m_strDir.empty()) {
            error = "no folder for the replays";
            return false;
        }
        if (!IsPlainReplayName(fileName)) {
            error = "not a replay's file name: " + fileName;
            return false;
        }
        std::lock_guard<std::mutex> lock(m_saveMutex);
        if (!MakeFolder(m_strDir, error))
            return false;

        // In the same folder, so that the rename stays within one file system. The leading dot
        // makes ReplayNames pass over it.
        std::string temp = m_strDir + "/." + fileName + ".XXXXXX";
        // Replaces the X's in temp itself, so temp names the real file from here on.
        const int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
        if (fd < 0) {
            error = "cannot create a file in " + m_strDir + ": " + ErrorText(errno);
            return false;
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file. errno is kept at once, since close and unlink may change it.
        bool bWritten = WriteAll(fd, bytes) && fsync(fd) == 0;
        int writeError = errno;
        // close can report a late write error; an earlier error is the one kept.
        if (close(fd) != 0 && bWritten) {
            bWritten = false;
            writeError = errno;
        }
        if (!bWritten) {
            unlink(temp.c_str());
            error = "cannot write " + temp + ": " + ErrorText(writeError);
            return false;
        }

        const std::string stem = fileName.substr(0, fileName.size() - kExtension.size());
        // Tries "X.glxr", then "X-2.glxr" up to "X-999.glxr". Only a taken name leads to the next
        // try; any other error gives up and removes the temporary file.
        for (int n = 1; n <= kMaxSuffix; ++n) {
            const std::string name =
                n == 1 ? fileName : stem + "-" + std::to_string(n) + std::string(kExtension);
            const std::string path = m_strDir + "/" + name;
            const int result = MoveWithoutReplacing(temp, path);
            if (result == 0) {
                SyncFolder(m_strDir);
                // Only after the new replay is in place, so a failed save removes no older one.
                RemoveOldest();
                return true;
            }
            if (result != EEXIST) {
                unlink(temp.c_str());
                error = "cannot save " + path + ": " + ErrorText(result);
                return false;
            }
        }
        unlink(temp.c_str());
        error = "every name like " + fileName + " is taken in " + m_strDir;
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void CReplayFolder::RemoveOldest() const
{
    // Newest first, so with 203 names those at 200, 201 and 202 go. A file that cannot be removed
    // is passed over and comes up again at the next save.
    const std::vector<std::string> names = ReplayNames(m_strDir, true);
    for (std::size_t i = kKeptReplays; i < names.size(); ++i)
        unlink((m_strDir + "/" + names[i]).c_str());
}

void CReplayFolder::SaveInBackground(std::string bytes, std::string fileName)
{
    try {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_queue.emplace_back(std::move(bytes), std::move(fileName));
            // Checked under the queue's lock, so two callers cannot both start a worker. The new
            // thread waits for that lock before it looks at the queue.
            if (!m_worker.joinable())
                m_worker = std::thread(&CReplayFolder::RunWorker, this);
        }
        m_queueChanged.notify_one();
    } catch (const std::exception& e) {
        // No memory or no thread: the game goes on without this replay (or
        // the next background save takes it along).
        std::fprintf(stderr, "glidex: replay not saved: %s\n", e.what());
    }
}

void CReplayFolder::RunWorker()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_bStopping || !m_queue.empty(); });
        // The wait also ends for a stop with replays still queued; they are saved first.
        if (m_queue.empty())
            return;  // stopping, and every replay saved
        // Moved out before pop_front destroys the entry, and before unlocking, as others may then
        // change the queue.
        const auto [bytes, fileName] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        std::string error;
        if (!SaveOrExplain(bytes, fileName, error))
            std::fprintf(stderr, "glidex: replay not saved: %s\n", error.c_str());
        // The wait and the queue need the lock held again.
        lock.lock();
    }
}

std::vector<std::string> CReplayFolder::List() const
{
    std::vector<std::string> paths;
    // Takes no lock; a save in progress does not show, its temporary file being hidden.
    for (const std::string& name : ReplayNames(m_strDir, false))
        paths.push_back((fs::path(m_strDir) / name).string());
    return paths;
}
