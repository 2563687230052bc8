// A temporary XDG_CONFIG_HOME holding glidex/glidex.conf, a settings store on
// it, and a log target that fails the test if the store says anything.
#pragma once

#include "OnlineSettings.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records every message logged while it is the active target.
class CRecordingLog : public wxLog {
public:
    std::vector<std::string> m_messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        m_messages.push_back(msg.utf8_string());
    }
};

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The store as the game makes it, from XDG_CONFIG_HOME.
    CSettingsFile& Store() { return *m_store; }

    std::filesystem::path ConfigHome() const { return m_configHome; }
    std::filesystem::path Dir() const { return m_configHome / "glidex"; }
    std::filesystem::path File() const { return Dir() / "glidex.conf"; }
    std::filesystem::path BadFile() const { return Dir() / "glidex.conf.bad"; }

    // Writes bytes to glidex.conf, creating the directory.
    void WriteFile(const std::string& bytes) const;
    // The bytes of a file; "<missing>" when it cannot be read.
    static std::string ReadBytes(const std::filesystem::path& path);
    // The names in the settings directory, sorted.
    std::vector<std::string> DirEntries() const;
    // The value of key ("/Group/Name") in glidex.conf as a fresh wxFileConfig
    // reads it; "<none>" when absent.
    std::string StoredValue(const std::string& key) const;

    // Runs job in a child process, as an ordinary user when the test runs
    // as root (root writes into read-only directories), and returns its exit
    // status. The child's failed expectations do not reach this test: job
    // reports through its exit code.
    static int RunInChild(const std::function<int()>& job, bool bAsOtherUser);

private:
    std::filesystem::path m_configHome;
    std::unique_ptr<CSettingsFile> m_store;
    CRecordingLog m_log;
    wxLog* m_pOldLog = nullptr;
};
