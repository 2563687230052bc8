// The personal bests: which scores beat a best, and the text they are kept
// as, read back whatever a damaged file holds.
#include "PersonalBests.h"

#include <gtest/gtest.h>

namespace {

TEST(PersonalBests, OnlyAHigherScoreBeatsABestThereWas)
{
    struct Offer {
        BestKey key;
        int score;
        bool beaten;
        int best;
    };
    const BestKey eva{"Eva", 1, 2};
    const Offer offers[] = {
        {eva, 0, false, 0},                // nothing scored, nothing kept
        {eva, 120, false, 120},            // the first best beats none
        {eva, 120, false, 120},            // a tie is no record
        {eva, 80, false, 120},             //
        {eva, 121, true, 121},             //
        {{"Eva", 2, 2}, 50, false, 50},    // another playground size
        {{"Eva", 1, 1}, 50, false, 50},    // another number of players
        {{"eva", 1, 2}, 500, false, 500},  // another nickname
        {{"", 1, 2}, 10, false, 10},       // no nickname is a profile too
        {eva, -5, false, 121},             //
    };
    CPersonalBests bests;
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.key.strName + " " + std::to_string(offer.score));
        EXPECT_EQ(bests.Offer(offer.key, offer.score), offer.beaten);
        EXPECT_EQ(bests.Best(offer.key), offer.best);
    }
    EXPECT_EQ(bests.Best(eva), 121);
}

TEST(PersonalBests, TextReadsBackAndDamagedLinesArePassedOver)
{
    CPersonalBests bests;
    bests.Offer({"Jiří Ř", 0, 1}, 15);
    bests.Offer({"Tab\there", 2, 4}, 900);
    const CPersonalBests again = CPersonalBests::Read(bests.Write());
    EXPECT_EQ(again.Best({"Jiří Ř", 0, 1}), 15);
    EXPECT_EQ(again.Best({"Tab here", 2, 4}), 900) << "a tab in a nickname is a space";
    EXPECT_EQ(again.All().size(), 2u);

    const CPersonalBests damaged = CPersonalBests::Read("1\t2\t300\tEva\n"
                                                        "1\t2\t200\tEva\n"  // the higher stays
                                                        "x\t2\t100\tPetr\n"
                                                        "1\t2\t-4\tPetr\n"
                                                        "1\t2\t99999999999\tPetr\n"
                                                        "1\t2\n"
                                                        "\n"
                                                        "0\t1\t7\tOla");  // no line end
    EXPECT_EQ(damaged.Best({"Eva", 1, 2}), 300);
    EXPECT_EQ(damaged.Best({"Ola", 0, 1}), 7);
    EXPECT_EQ(damaged.All().size(), 2u);
}

}  // namespace
