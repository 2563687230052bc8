// A wxFileConfig file that two copies of the game can share: read without a
// lock, and updated under a lock by re-reading it, changing only the values
// the caller writes, and replacing it whole (FileReplace.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

class wxFileConfig;

class CConfigFile {
public:
    explicit CConfigFile(std::string path);
    ~CConfigFile();

    const std::string& Path() const { return m_strPath; }

    struct Contents {
        std::shared_ptr<const wxFileConfig> pConfig;
        bool bDamaged = false;  // something is there that could not be read whole
    };
    // The values the file holds now: empty when it is missing; as much as
    // could be read when it is damaged. A file that has not changed since
    // the last read is not read again. Never fails and never logs.
    Contents Read() const;

    struct Outcome {
        enum { Replaced, Unchanged, Failed } eResult = Unchanged;
        int nError = 0;        // why it failed (an errno value)
        bool bAtLock = false;  // the lock file was what failed
    };
    // Creates the directory when missing, takes the lock (a ".lock" file
    // beside the file), re-reads the file and lets change write its values;
    // when change returns true, the file is replaced (its link target, when
    // it is a symbolic link). A file that could not be read whole is
    // rewritten from the values that could be read and is kept as ".bad"
    // first. Silent.
    Outcome Update(const std::function<bool(wxFileConfig&)>& change) const;

private:
    // What identifies a version of the file without reading it.
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    static bool StampOf(const std::string& path, Stamp& stamp);

    std::string m_strPath;
    mutable Stamp m_cachedStamp;
    mutable Contents m_cached;
};
