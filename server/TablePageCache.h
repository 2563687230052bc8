// The plain table pages (three sizes, overall and today, in each language),
// kept as rendered until the next entry this server stores, the next day, or
// one second at most (so changes made to the database by other means show
// too). Pages with a highlighted entry are not kept.
#pragma once

#include "PageTexts.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CTablePageCache {
public:
    using PagePtr = std::shared_ptr<const std::string>;

    // The page rendered in this language at this store generation for this
    // local day (0 for the overall table), or nullptr.
    PagePtr Find(ELanguage language, int nPlayground, int nDay, std::uint64_t nGeneration);
    void Store(ELanguage language, int nPlayground, int nDay, std::uint64_t nGeneration,
               PagePtr page);

private:
    struct CSlot {
        int nDay = -1;
        std::uint64_t nGeneration = 0;
        std::chrono::steady_clock::time_point tStored;
        PagePtr page;
    };
    static std::size_t SlotIndex(ELanguage language, int nPlayground, int nDay)
    {
        const std::size_t table = static_cast<std::size_t>(nPlayground) * 2 + (nDay != 0 ? 1 : 0);
        return static_cast<std::size_t>(language) * kTablesPerLanguage + table;
    }

    static constexpr std::size_t kTablesPerLanguage = 6;

    std::mutex m_lock;
    std::array<CSlot, kLanguages.size() * kTablesPerLanguage> m_slots;
};
