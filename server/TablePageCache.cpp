#include "TablePageCache.h"

namespace {
constexpr auto kLongestKept = std::chrono::seconds(1);
}

CTablePageCache::PagePtr CTablePageCache::Find(ELanguage language, int nPlayground, int nDay,
                                               std::uint64_t nGeneration)
{
    return FindAt(SlotIndex(language, nPlayground, nDay), nDay, nGeneration);
}

void CTablePageCache::Store(ELanguage language, int nPlayground, int nDay,
                            std::uint64_t nGeneration, PagePtr page)
{
    StoreAt(SlotIndex(language, nPlayground, nDay), nDay, nGeneration, std::move(page));
}

CTablePageCache::PagePtr CTablePageCache::FindJson(int nPlayground, int nDay, int nLimit,
                                                   std::uint64_t nGeneration)
{
    return FindAt(JsonSlotIndex(nPlayground, nDay, nLimit), nDay, nGeneration);
}

void CTablePageCache::StoreJson(int nPlayground, int nDay, int nLimit, std::uint64_t nGeneration,
                                PagePtr page)
{
    StoreAt(JsonSlotIndex(nPlayground, nDay, nLimit), nDay, nGeneration, std::move(page));
}

CTablePageCache::PagePtr CTablePageCache::FindAt(std::size_t index, int nDay,
                                                 std::uint64_t nGeneration)
{
    std::lock_guard lock(m_lock);
    const CSlot& slot = m_slots.at(index);
    if (slot.page && slot.nDay == nDay && slot.nGeneration == nGeneration &&
        std::chrono::steady_clock::now() - slot.tStored < kLongestKept)
        return slot.page;
    return nullptr;
}

void CTablePageCache::StoreAt(std::size_t index, int nDay, std::uint64_t nGeneration, PagePtr page)
{
    std::lock_guard lock(m_lock);
    CSlot& slot = m_slots.at(index);
    slot.nDay = nDay;
    slot.nGeneration = nGeneration;
    slot.tStored = std::chrono::steady_clock::now();
    slot.page = std::move(page);
}
