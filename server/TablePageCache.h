// The six plain table pages (three sizes, overall and today), kept as
// rendered until the next entry this server stores, the next day, or one
// second at most (so changes made to the database by other means show too).
// Pages with a highlighted entry are not kept.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CTablePageCache {
public:
    using PagePtr = std::shared_ptr<const std::string>;

    // The page rendered at this store generation for this local day (0 for
    // the overall table), or nullptr.
    PagePtr Find(int nPlayground, int nDay, std::uint64_t nGeneration);
    void Store(int nPlayground, int nDay, std::uint64_t nGeneration, PagePtr page);

private:
    struct CSlot {
        int nDay = -1;
        std::uint64_t nGeneration = 0;
        std::chrono::steady_clock::time_point tStored;
        PagePtr page;
    };
    static std::size_t SlotIndex(int nPlayground, int nDay)
    {
        return nPlayground * 2 + (nDay != 0 ? 1 : 0);
    }

    std::mutex m_lock;
    std::array<CSlot, 6> m_slots;
};
