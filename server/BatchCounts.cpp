#include "BatchCounts.h"

#include <utility>

void CBatchCounts::Add(int nPlayground, int nDay, std::int64_t nScore)
{
    m_entries.push_back({nPlayground, nDay, nScore});
    for (int level = 0; level < static_cast<int>(m_nShifts.size()); ++level) {
        const std::int64_t bucket = nScore >> m_nShifts[static_cast<std::size_t>(level)];
        ++m_rows[{nPlayground, 0, level, bucket}].nAdded;
        ++m_rows[{nPlayground, nDay, level, bucket}].nAdded;
    }
}

std::vector<CBatchCounts::CTies> CBatchCounts::Ties() const
{
    // Level 0 counts each exact score; the batch's entries of one score
    // follow the count before it in the order they came.
    std::map<CRow, std::int64_t> placed;
    std::vector<CTies> ties;
    ties.reserve(m_entries.size());
    for (const CEntry& entry : m_entries) {
        auto before = [&](int nDay) {
            const CRow row{entry.nPlayground, nDay, 0, entry.nScore};
            const CChange& change = m_rows.at(row);
            return change.nAfter - change.nAdded + placed[row]++;
        };
        const std::int64_t overall = before(0);
        ties.push_back({overall, before(entry.nDay)});
    }
    return ties;
}
