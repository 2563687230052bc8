#include "RateLimit.h"

#include <algorithm>

CRateLimit::CRateLimit(Rate perSource, Rate total, std::size_t maxSources)
    : m_perSource(perSource), m_total(total), m_nMaxSources(std::max<std::size_t>(maxSources, 1))
{
    m_all.dTokens = m_total.dBurst;
}

void CRateLimit::Refill(Bucket& bucket, const Rate& rate, std::uint32_t nowMs)
{
    const std::uint32_t elapsed = nowMs - bucket.nAt;
    bucket.nAt = nowMs;
    bucket.dTokens = std::min(rate.dBurst, bucket.dTokens + elapsed * rate.dPerSecond / 1000.0);
}

bool CRateLimit::Allow(std::uint32_t source, std::uint32_t nowMs)
{
    auto found = m_sources.find(source);
    if (found == m_sources.end()) {
        if (m_sources.size() >= m_nMaxSources) {
            const auto oldest = std::min_element(
                m_sources.begin(), m_sources.end(),
                [](const auto& a, const auto& b) { return a.second.nAt < b.second.nAt; });
            m_sources.erase(oldest);
        }
        found = m_sources.emplace(source, Bucket{m_perSource.dBurst, nowMs}).first;
    }
    Bucket& own = found->second;
    Refill(own, m_perSource, nowMs);
    Refill(m_all, m_total, nowMs);
    if (own.dTokens < 1 || m_all.dTokens < 1)
        return false;
    own.dTokens -= 1;
    m_all.dTokens -= 1;
    return true;
}
