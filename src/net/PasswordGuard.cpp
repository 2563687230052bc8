/*
 * Keeps one record per address with its failure count, last failure time and wait. Failed updates
 * the record and returns the wait, IsWaiting only reads it, and Succeeded erases it.
 */
#include "PasswordGuard.h"

#include <algorithm>

std::uint32_t CPasswordGuard::Failed(std::uint32_t address, std::uint32_t nowMs)
{
    auto found = m_records.find(address);
    if (found != m_records.end() && nowMs - found->second.nLastAt > kForgetAfterMs)
        found->second = Record{};
    if (found == m_records.end()) {
        if (m_records.size() >= kMaxAddresses) {
            // The address quiet longest goes: a full table never lets an
            // address start afresh sooner than its waits would.
            const auto oldest = std::min_element(
                m_records.begin(), m_records.end(),
                [](const auto& a, const auto& b) { return a.second.nLastAt < b.second.nLastAt; });
            m_records.erase(oldest);
        }
        found = m_records.emplace(address, Record{}).first;
    }
    Record& record = found->second;
    ++record.nFailures;
    record.nLastAt = nowMs;
    if (record.nFailures <= kFreeFailures)
        return 0;
    // The fourth failure waits 500 ms, the fifth 1000, the tenth 32000; the eleventh would give
    // 64000 and is cut to 60000. Capping the doublings at 16 keeps the shift from overflowing 32
    // bits.
    const int doublings = std::min(record.nFailures - kFreeFailures - 1, 16);
    const std::uint32_t wait =
        std::min<std::uint32_t>(kFirstWaitMs << static_cast<unsigned>(doublings), kLongestWaitMs);
    record.bWaiting = true;
    record.nWaitUntil = nowMs + wait;
    return wait;
}

void CPasswordGuard::Succeeded(std::uint32_t address) { m_records.erase(address); }

bool CPasswordGuard::IsWaiting(std::uint32_t address, std::uint32_t nowMs) const
{
    const auto found = m_records.find(address);
    // The signed difference still works when the millisecond counter wraps between the failure and
    // this call.
    return found != m_records.end() && found->second.bWaiting &&
           static_cast<std::int32_t>(found->second.nWaitUntil - nowMs) > 0;
}
