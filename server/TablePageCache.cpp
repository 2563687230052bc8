#include "TablePageCache.h"

namespace {
constexpr auto kLongestKept = std::chrono::seconds(1);
}

CTablePageCache::PagePtr CTablePageCache::Find(ELanguage language, int nPlayground, int nDay,
                                               std::uint64_t nGeneration)
{
    std::lock_guard lock(m_lock);
    const CSlot& slot = m_slots[SlotIndex(language, nPlayground, nDay)];
    if (slot.page && slot.nDay == nDay && slot.nGeneration == nGeneration &&
        std::chrono::steady_clock::now() - slot.tStored < kLongestKept)
        return slot.page;
    return nullptr;
}

void CTablePageCache::Store(ELanguage language, int nPlayground, int nDay,
                            std::uint64_t nGeneration, PagePtr page)
{
    std::lock_guard lock(m_lock);
    CSlot& slot = m_slots[SlotIndex(language, nPlayground, nDay)];
    slot.nDay = nDay;
    slot.nGeneration = nGeneration;
    slot.tStored = std::chrono::steady_clock::now();
    slot.page = std::move(page);
}
