#include "ConfigText.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>

#include <cerrno>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts what wxFileConfig reports about lines it cannot use, and shows none
// of it.
class CParseLog : public wxLog {
public:
    int m_nProblems = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            ++m_nProblems;
    }
};

// Makes a CParseLog the active log target of this thread while it lives.
class CParseLogScope {
public:
    explicit CParseLogScope(CParseLog& log)
        : m_bMain(wxThread::IsMain()), m_bWasEnabled(wxLog::EnableLogging(true))
    {
        m_pOld = m_bMain ? wxLog::SetActiveTarget(&log) : wxLog::SetThreadActiveTarget(&log);
    }
    ~CParseLogScope()
    {
        if (m_bMain)
            wxLog::SetActiveTarget(m_pOld);
        else
            wxLog::SetThreadActiveTarget(m_pOld);
        wxLog::EnableLogging(m_bWasEnabled);
    }
    CParseLogScope(const CParseLogScope&) = delete;
    CParseLogScope& operator=(const CParseLogScope&) = delete;

private:
    bool m_bMain;
    bool m_bWasEnabled;
    wxLog* m_pOld = nullptr;
};

bool IsCleanLine(const char* p, size_t n)
{
    if (n == 0)
        return true;
    for (size_t i = 0; i < n; ++i)
        if (p[i] == '\0')
            return false;
    // An entry without a name ("=x") is no setting, and wxFileConfig asserts on it.
    size_t first = 0;
    while (first < n && (p[first] == ' ' || p[first] == '\t'))
        ++first;
    if (first < n && p[first] == '=')
        return false;
    return !wxString::FromUTF8(p, n).empty();
}

std::unique_ptr<wxFileConfig> NewConfig(wxInputStream& in)
{
    auto config = std::make_unique<wxFileConfig>(in, wxConvUTF8);
    config->SetExpandEnvVars(false);
    config->SetRecordDefaults(false);
    return config;
}

void CopyGroup(wxFileConfig& source, wxFileConfig& target, const wxString& path)
{
    source.SetPath(path);
    wxArrayString entries, groups;
    wxString name;
    long index = 0;
    for (bool more = source.GetFirstEntry(name, index); more;
         more = source.GetNextEntry(name, index))
        entries.Add(name);
    for (bool more = source.GetFirstGroup(name, index); more;
         more = source.GetNextGroup(name, index))
        groups.Add(name);
    for (const wxString& entry : entries) {
        wxString value;
        source.SetPath(path);
        if (source.Read(entry, &value))
            target.Write(path + "/" + entry, value);
    }
    for (const wxString& group : groups)
        CopyGroup(source, target, path + "/" + group);
}

}  // namespace

ConfigText ReadConfigText(const std::string& path)
{
    ConfigText text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            text.bExists = true;
            text.bWhole = false;
        }
        return text;
    }
    text.bExists = true;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        text.bWhole = false;
        close(fd);
        return text;
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxConfigBytes) {
        text.bWhole = false;
        close(fd);
        return text;
    }
    char buf[4096];
    for (;;) {
        if (text.strBytes.size() > kMaxConfigBytes) {  // it grew while being read
            text.strBytes.clear();
            text.bWhole = false;
            break;
        }
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.strBytes.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            text.bWhole = false;
            break;
        }
    }
    close(fd);
    return text;
}

std::unique_ptr<wxFileConfig> ParseConfigText(const std::string& bytes, bool& bWhole)
{
    std::string clean;
    clean.reserve(bytes.size());
    // Some editors start UTF-8 files with a byte-order mark; it would make
    // the first line's key another one.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t start = std::string_view(bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        size_t length = (end == std::string::npos ? bytes.size() : end) - start;
        if (IsCleanLine(bytes.data() + start, length))
            clean.append(bytes, start, next - start);
        else
            bWhole = false;
        start = next;
    }

    CParseLog log;
    std::unique_ptr<wxFileConfig> config;
    {
        CParseLogScope scope(log);
        wxMemoryInputStream in(clean.data(), clean.size());
        config = NewConfig(in);
    }
    if (log.m_nProblems)
        bWhole = false;
    return config;
}

std::unique_ptr<wxFileConfig> CopyConfigValues(wxFileConfig& source)
{
    wxLogNull quiet;
    wxMemoryInputStream empty("", 0);
    auto copy = NewConfig(empty);
    CopyGroup(source, *copy, "");
    source.SetPath("/");
    return copy;
}

bool ConfigToText(wxFileConfig& config, std::string& bytes)
{
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if (!config.Save(out, wxConvUTF8))
        return false;
    bytes.resize(out.GetLength());
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return true;
}
