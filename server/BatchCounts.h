// The rank counts of a batch of new entries (ScoreSql.h, steps 2 and 4),
// worked out before the batch is written: which count rows it changes and
// by how much, each row once for the whole batch, and, once the rows' new
// counts are known, the ties before each entry.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class CBatchCounts {
public:
    // One count row: a bucket of one level of one playground's table
    // (nDay 0 for the overall table).
    struct CRow {
        int nPlayground = 0;
        int nDay = 0;
        int nLevel = 0;
        std::int64_t nBucket = 0;
        bool operator<(const CRow& other) const
        {
            return std::tie(nPlayground, nDay, nLevel, nBucket) <
                   std::tie(other.nPlayground, other.nDay, other.nLevel, other.nBucket);
        }
    };
    struct CChange {
        std::int64_t nAdded = 0;  // entries of the batch in the bucket
        std::int64_t nAfter = 0;  // the count with them, once stored
    };
    // How many equal entries (same playground and score) were stored
    // before an entry: over all days, and of its own day.
    struct CTies {
        std::int64_t nOverall = 0;
        std::int64_t nToday = 0;
    };

    // nShifts[L]: how many low bits of a score level L leaves out.
    explicit CBatchCounts(std::vector<int> nShifts) : m_nShifts(std::move(nShifts)) {}

    // Adds the next entry of the batch.
    void Add(int nPlayground, int nDay, std::int64_t nScore);

    // The rows the batch changes, in key order. The caller adds nAdded to
    // each and sets nAfter to the row's new count.
    std::map<CRow, CChange>& Rows() { return m_rows; }

    // The ties of every entry, in the order they were added, from the new
    // counts: the equal entries stored before the batch, then those ahead
    // of it in the batch.
    std::vector<CTies> Ties() const;

private:
    struct CEntry {
        int nPlayground;
        int nDay;
        std::int64_t nScore;
    };

    std::vector<int> m_nShifts;
    std::vector<CEntry> m_entries;
    std::map<CRow, CChange> m_rows;
};
