// The batch writer on its own, with a store that records its batches: what
// goes into one batch, that every entry is answered once with what the store
// made of it, and that Stop commits what is queued and refuses what comes
// after. (That the stores commit and count right is the backends' tests'.)
#include "BatchWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A stuck writer fails the test instead of hanging it.
constexpr auto kDeadlock = 30s;

// Stores every entry with its score as its id, except those with a negative
// score, which it refuses. Holds its commits while closed.
class CRecordingTarget : public IBatchTarget {
public:
    void CommitBatch(const std::vector<CPendingEntry>& batch,
                     std::vector<std::optional<std::int64_t>>& ids) override
    {
        std::unique_lock lock(m_lock);
        std::vector<std::int64_t> scores;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            scores.push_back(batch[i].entry.nScore);
            if (batch[i].entry.nScore >= 0)
                ids[i] = batch[i].entry.nScore;
        }
        m_batches.push_back(scores);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_bOpen; });
    }

    void BetweenBatches() override
    {
        std::lock_guard lock(m_lock);
        ++m_nBetween;
        m_changed.notify_all();
    }

    void SetOpen(bool bOpen)
    {
        std::lock_guard lock(m_lock);
        m_bOpen = bOpen;
        m_changed.notify_all();
    }

    // Waits until the predicate holds of the target, under its lock.
    template <typename Pred>
    bool WaitFor(Pred pred)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kDeadlock, [&] { return pred(*this); });
    }

    std::vector<std::vector<std::int64_t>> Batches()
    {
        std::lock_guard lock(m_lock);
        return m_batches;
    }

    std::vector<std::vector<std::int64_t>> m_batches;
    int m_nBetween = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bOpen = true;
};

// The answers given to entries, by score.
class CAnswers {
public:
    IScoreStore::AddDone For(std::int64_t nScore)
    {
        return [this, nScore](bool bStored, std::int64_t nId) {
            std::lock_guard lock(m_lock);
            m_answers[nScore].push_back({bStored, nId});
            ++m_nCount;
            m_changed.notify_all();
        };
    }

    bool WaitForCount(std::size_t nCount)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kDeadlock, [&] { return m_nCount >= nCount; });
    }

    struct CAnswer {
        bool bStored;
        std::int64_t nId;
        bool operator==(const CAnswer&) const = default;
    };
    std::map<std::int64_t, std::vector<CAnswer>> Get()
    {
        std::lock_guard lock(m_lock);
        return m_answers;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::int64_t, std::vector<CAnswer>> m_answers;
    std::size_t m_nCount = 0;
};

CScoreEntry Entry(std::int64_t nScore)
{
    CScoreEntry entry;
    entry.nScore = nScore;
    return entry;
}

TEST(BatchWriterTest, EntriesThatCameDuringACommitGoInBatchesUpToTheLimit)
{
    CRecordingTarget target;
    CAnswers answers;
    CBatchWriter writer(target, {.nThreads = 1, .nMaxBatch = 4});
    writer.Start();
    target.SetOpen(false);
    writer.Add(Entry(0), 0, "", answers.For(0));
    ASSERT_TRUE(target.WaitFor([](auto& t) { return t.m_batches.size() == 1; }));
    // Refused by the store: answered not stored, the batch around it stored.
    for (std::int64_t n : {1, 2, -3, 4, 5, 6, 7, 8, 9})
        writer.Add(Entry(n), 0, "", answers.For(n));
    target.SetOpen(true);
    ASSERT_TRUE(answers.WaitForCount(10));

    const std::vector<std::vector<std::int64_t>> expected = {{0}, {1, 2, -3, 4}, {5, 6, 7, 8}, {9}};
    EXPECT_EQ(target.Batches(), expected);
    const auto got = answers.Get();
    for (std::int64_t n : {0, 1, 2, -3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(got.at(n),
                  (std::vector<CAnswers::CAnswer>{{n >= 0, std::max<std::int64_t>(n, 0)}}))
            << n;
    // After every batch.
    EXPECT_TRUE(target.WaitFor([](auto& t) { return t.m_nBetween == 4; }));
}

TEST(BatchWriterTest, AFullBatchGoesAtOnceAndStopCommitsTheRestWithoutWaiting)
{
    CRecordingTarget target;
    CAnswers answers;
    // Without these two ways out, a batch would wait for an hour.
    CBatchWriter writer(target, {.nThreads = 1, .nMaxBatch = 3, .gatherTime = 1h, .quietTime = 1h});
    writer.Add(Entry(9), 0, "", answers.For(9));  // not started: refused
    writer.Start();
    target.SetOpen(false);
    for (std::int64_t n = 0; n < 3; ++n)
        writer.Add(Entry(n), 0, "", answers.For(n));
    ASSERT_TRUE(target.WaitFor([](auto& t) { return t.m_batches.size() == 1; }));
    // The next batch starts gathering while the first commits, and goes
    // when the entries that fill it come.
    writer.Add(Entry(3), 0, "", answers.For(3));
    target.SetOpen(true);
    ASSERT_TRUE(target.WaitFor([](auto& t) { return t.m_nBetween == 1; }));
    for (std::int64_t n = 4; n < 6; ++n)
        writer.Add(Entry(n), 0, "", answers.For(n));
    ASSERT_TRUE(answers.WaitForCount(1 + 6));
    writer.Add(Entry(6), 0, "", answers.For(6));
    writer.Stop();
    // Answered before Stop returned.
    EXPECT_EQ(answers.Get().size(), 8U);
    writer.Add(Entry(7), 0, "", answers.For(7));  // stopped: refused at once
    const auto got = answers.Get();

    const std::vector<std::vector<std::int64_t>> expected = {{0, 1, 2}, {3, 4, 5}, {6}};
    EXPECT_EQ(target.Batches(), expected);
    for (std::int64_t n = 0; n < 7; ++n)
        EXPECT_EQ(got.at(n), (std::vector<CAnswers::CAnswer>{{true, n}})) << n;
    for (std::int64_t n : {7, 9})
        EXPECT_EQ(got.at(n), (std::vector<CAnswers::CAnswer>{{false, 0}})) << n;
}

TEST(BatchWriterTest, WakeRunsTheUpkeepWithNothingQueued)
{
    CRecordingTarget target;
    CBatchWriter writer(target, {.nThreads = 1, .nMaxBatch = 8});
    writer.Start();
    writer.Wake();
    EXPECT_TRUE(target.WaitFor([](auto& t) { return t.m_nBetween == 1; }));
    writer.Wake();
    EXPECT_TRUE(target.WaitFor([](auto& t) { return t.m_nBetween == 2; }));
    EXPECT_TRUE(target.Batches().empty());
}

TEST(BatchWriterTest, SeveralWritersAnswerEveryEntryOnceFromManySenders)
{
    CRecordingTarget target;
    CAnswers answers;
    constexpr int kSenders = 4;
    constexpr int kEach = 500;
    constexpr std::size_t kMaxBatch = 16;
    {
        CBatchWriter writer(target, {.nThreads = 2, .nMaxBatch = kMaxBatch, .quietTime = 50us});
        writer.Start();
        std::vector<std::thread> senders;
        senders.reserve(kSenders);
        for (int s = 0; s < kSenders; ++s)
            senders.emplace_back([&, s] {
                for (int i = 0; i < kEach; ++i) {
                    const std::int64_t n = std::int64_t{s} * kEach + i;
                    writer.Add(Entry(n), 0, "", answers.For(n));
                }
            });
        for (std::thread& sender : senders)
            sender.join();
        // Leaving the scope stops the writer, which answers what is queued.
    }
    const auto got = answers.Get();
    ASSERT_EQ(got.size(), std::size_t{kSenders * kEach});
    for (const auto& [n, list] : got)
        EXPECT_EQ(list, (std::vector<CAnswers::CAnswer>{{true, n}})) << n;
    std::map<std::int64_t, int> committed;
    for (const std::vector<std::int64_t>& batch : target.Batches()) {
        EXPECT_FALSE(batch.empty());
        EXPECT_LE(batch.size(), kMaxBatch);
        for (std::int64_t n : batch)
            ++committed[n];
    }
    EXPECT_EQ(committed.size(), got.size());
    for (const auto& [n, count] : committed)
        EXPECT_EQ(count, 1) << n;
}

}  // namespace
