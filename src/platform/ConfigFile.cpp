#include "ConfigFile.h"

#include "ConfigText.h"
#include "FileLock.h"
#include "FileReplace.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

CConfigFile::CConfigFile(std::string path) : m_strPath(std::move(path)) {}

CConfigFile::~CConfigFile() = default;

bool CConfigFile::StampOf(const std::string& path, Stamp& stamp)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp = {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
             st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    return true;
}

CConfigFile::Contents CConfigFile::Read() const
{
    Stamp stamp;
    const bool bStamped = StampOf(m_strPath, stamp);
    if (bStamped && m_cached.pConfig && stamp == m_cachedStamp)
        return m_cached;

    ConfigText text = ReadConfigText(m_strPath);
    bool bWhole = text.bWhole;
    Contents contents;
    contents.pConfig = ParseConfigText(text.strBytes, bWhole);
    contents.bDamaged = text.bExists && !bWhole;
    // Kept only when the file did not change while it was read, and when it
    // was last changed long enough ago that a change to come cannot carry
    // the same time stamp (file times are as coarse as the kernel's tick).
    Stamp after;
    constexpr long kSettledSeconds = 2;
    if (bStamped && StampOf(m_strPath, after) && after == stamp &&
        std::time(nullptr) - std::max(stamp.mtimeSec, stamp.ctimeSec) >= kSettledSeconds) {
        m_cachedStamp = stamp;
        m_cached = contents;
    } else {
        m_cached = {};
    }
    return contents;
}

CConfigFile::Outcome CConfigFile::Update(const std::function<bool(wxFileConfig&)>& change) const
{
    wxLogNull quiet;
    Outcome outcome;
    auto failed = [&](int error, bool bAtLock = false) {
        outcome.eResult = Outcome::Failed;
        outcome.nError = error;
        outcome.bAtLock = bAtLock;
        return outcome;
    };
    const std::string target = ResolveLinks(m_strPath);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);

    CFileLock lock(m_strPath + ".lock");
    if (!lock.IsLocked())
        return failed(lock.Error(), true);

    ConfigText text = ReadConfigText(target);
    bool bWhole = text.bWhole;
    std::unique_ptr<wxFileConfig> config = ParseConfigText(text.strBytes, bWhole);
    if (!bWhole)
        config = CopyConfigValues(*config);
    if (!change(*config))
        return outcome;

    std::string bytes;
    if (!ConfigToText(*config, bytes))
        return failed(EIO);
    int nError = 0;
    if (!ReplaceFile(target, bytes, text.bExists && !bWhole, &nError))
        return failed(nError);
    m_cached = {};
    outcome.eResult = Outcome::Replaced;
    return outcome;
}
