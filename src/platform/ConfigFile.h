// A wxFileConfig file that two copies of the game can share: read without a
// lock, and updated under a lock by re-reading it, changing only the values
// the caller writes, and replacing it whole (FileReplace.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

class wxFileConfig;

class CConfigFile {
public:
    explicit CConfigFile(std::string path);

    const std::string& Path() const { return m_strPath; }

    // The values the file holds now: empty when it is missing; as much as
    // could be read when it is damaged. Never fails and never logs.
    std::unique_ptr<wxFileConfig> Read() const;

    // Creates the directory when missing, takes the lock (a ".lock" file
    // beside the file), re-reads the file and lets change write its values;
    // when change returns true, the file is replaced. A file that could not
    // be read whole is rewritten from the values that could be read and is
    // kept as ".bad" first. False when the file was not replaced; silent.
    bool Update(const std::function<bool(wxFileConfig&)>& change) const;

private:
    std::string m_strPath;
};
