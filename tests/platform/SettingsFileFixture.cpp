/*
 * Gives each settings test a private temporary directory as XDG_CONFIG_HOME and a store working on
 * a real file inside it. SetUp has to set the variable before it makes the store, and TearDown
 * puts the old log target back, checks that nothing was logged and removes the tree. The helpers
 * read and write the file without the store, so a test can check what really reached the disk.
 */
#include "SettingsFileFixture.h"

#include "TestFiles.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

void SettingsFileTest::SetUp()
{
    std::string dir = (fs::temp_directory_path() / "glidex-settings-XXXXXX").string();
    // mkdtemp replaces the X's in place, so dir names the real directory only after this call.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    m_configHome = dir;
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", dir.c_str(), 1), 0);
    m_store = std::make_unique<CSettingsFile>();
    ASSERT_EQ(m_store->Path(), File().string());
    m_pOldLog = wxLog::SetActiveTarget(&m_log);
}

void SettingsFileTest::TearDown()
{
    wxLog::SetActiveTarget(m_pOldLog);
    EXPECT_TRUE(m_log.m_messages.empty()) << "the store logged: " << m_log.m_messages.front();
    unsetenv("XDG_CONFIG_HOME");
    RemoveTree(m_configHome);
}

void SettingsFileTest::WriteFile(const std::string& bytes) const
{
    fs::create_directories(Dir());
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good());
}

std::string SettingsFileTest::ReadBytes(const fs::path& path) { return ::ReadBytes(path); }

std::vector<std::string> SettingsFileTest::DirEntries() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Dir(), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SettingsFileTest::StoredValue(const std::string& key) const
{
    std::string bytes = ReadBytes(File());
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxFileConfig config(in, wxConvUTF8);
    // Without this a stored $HOME would come back expanded instead of as written.
    config.SetExpandEnvVars(false);
    wxString value;
    if (!config.Read(wxString::FromUTF8(key), &value))
        return "<none>";
    return value.utf8_string();
}

int SettingsFileTest::RunInChild(const std::function<int()>& job, bool bAsOtherUser)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (bAsOtherUser && geteuid() == 0) {
            const uid_t nobody = 65534;
            // The groups go first: after setuid the process may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(100);
        }
        _exit(job());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    // A job killed by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
