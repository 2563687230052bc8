// The personal bests in $XDG_DATA_HOME/glidex/bests
// (~/.local/share/glidex/bests), as CPersonalBests writes them. A best is
// offered under a lock beside the file (bests.lock), read anew, and the
// file replaced whole (FileReplace.h), so two copies of the game never lose
// each other's bests and a crash never leaves half a file.
#pragma once

#include "PersonalBests.h"

#include <string>

class CBestsFile : public IBestsStore {
public:
    explicit CBestsFile(std::string path);

    // $XDG_DATA_HOME/glidex/bests, or ~/.local/share/glidex/bests when that
    // variable is unset, empty or not an absolute path; empty when HOME is
    // no absolute path either.
    static std::string DefaultPath();

    const std::string& Path() const { return m_strPath; }

    CPersonalBests Load() override;
    bool Offer(const BestKey& key, int score) override;

private:
    std::string m_strPath;
};
