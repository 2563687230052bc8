// The plain table pages (three sizes, overall and today, in each language)
// and the tables' best entries as JSON (by size, overall or today, and
// number of entries), kept as rendered until the next entry this server
// stores, the next day, or one second at most (so changes made to the
// database by other means show too). Pages with a highlighted entry are
// not kept.
#pragma once

#include "PageTexts.h"
#include "TableRequest.h"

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

    // The same for the JSON list of a table's best nLimit entries
    // (1..kMaxScoresLimit).
    PagePtr FindJson(int nPlayground, int nDay, int nLimit, std::uint64_t nGeneration);
    void StoreJson(int nPlayground, int nDay, int nLimit, std::uint64_t nGeneration, PagePtr page);

private:
    struct CSlot {
        int nDay = -1;
        std::uint64_t nGeneration = 0;
        std::chrono::steady_clock::time_point tStored;
        PagePtr page;
    };
    static std::size_t TableIndex(int nPlayground, int nDay)
    {
        return static_cast<std::size_t>(nPlayground) * 2 + (nDay != 0 ? 1 : 0);
    }
    static std::size_t SlotIndex(ELanguage language, int nPlayground, int nDay)
    {
        return static_cast<std::size_t>(language) * kTables + TableIndex(nPlayground, nDay);
    }
    // The JSON slots follow the pages'.
    static std::size_t JsonSlotIndex(int nPlayground, int nDay, int nLimit)
    {
        return kPageSlots + static_cast<std::size_t>(nLimit - 1) * kTables +
               TableIndex(nPlayground, nDay);
    }

    PagePtr FindAt(std::size_t index, int nDay, std::uint64_t nGeneration);
    void StoreAt(std::size_t index, int nDay, std::uint64_t nGeneration, PagePtr page);

    static constexpr std::size_t kTables = 6;
    static constexpr std::size_t kPageSlots = kLanguages.size() * kTables;

    std::mutex m_lock;
    std::array<CSlot, kPageSlots + kMaxScoresLimit * kTables> m_slots;
};
