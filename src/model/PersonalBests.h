// Each profile's best score, per playground size and number of players, and
// the store that keeps them between runs. A profile is known by its
// nickname.
//
// As text, one best a line: "size<TAB>players<TAB>score<TAB>nickname"; a
// line that does not read so is passed over.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct BestKey {
    std::string strName;
    int nPlayground = 1;
    int nPlayers = 1;

    bool operator<(const BestKey& other) const
    {
        return std::tie(strName, nPlayground, nPlayers) <
               std::tie(other.strName, other.nPlayground, other.nPlayers);
    }
};

class CPersonalBests {
public:
    // The best for `key`; 0 when there is none.
    int Best(const BestKey& key) const;
    // Takes `score` as the best for `key` when it is higher. True when it
    // beats a best there was: the first score of a key is a best, yet no
    // record beaten.
    bool Offer(const BestKey& key, int score);

    const std::map<BestKey, int>& All() const { return m_bests; }

    std::string Write() const;
    static CPersonalBests Read(std::string_view text);

private:
    std::map<BestKey, int> m_bests;
};

class IBestsStore {
public:
    virtual ~IBestsStore() = default;
    // The bests as stored now.
    virtual CPersonalBests Load() = 0;
    // Offers `score` to the stored bests (CPersonalBests::Offer) and keeps
    // the result; true when a best there was is beaten.
    virtual bool Offer(const BestKey& key, int score) = 0;
};
