// The personal bests file on real files: where it lives, bests kept from
// one store to the next and between two copies of the game, and a file
// that cannot be written.
#include "BestsFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class BestsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/glidex-bests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { RemoveTree(m_root); }

    std::string File() const { return (m_root / "data" / "glidex" / "bests").string(); }

    fs::path m_root;
};

TEST_F(BestsFileTest, BestsLastFromOneStoreToTheNextAndBetweenTwoCopies)
{
    const BestKey eva{"Eva", 1, 2};
    CBestsFile first(File());
    EXPECT_FALSE(first.Offer(eva, 120)) << "the first best beats none";
    EXPECT_EQ(ReadBytes(File()), "1\t2\t120\tEva\n") << "the folders are made";
    EXPECT_FALSE(first.Offer(eva, 100));

    // Another copy of the game, with its own bests in between.
    CBestsFile second(File());
    EXPECT_FALSE(second.Offer({"Petr", 0, 1}, 40));
    EXPECT_TRUE(first.Offer(eva, 150));
    const CPersonalBests both = CBestsFile(File()).Load();
    EXPECT_EQ(both.Best(eva), 150);
    EXPECT_EQ(both.Best({"Petr", 0, 1}), 40) << "the other copy's best stays";
    EXPECT_FALSE(fs::exists(File() + ".bad"));
}

TEST_F(BestsFileTest, AFileThatCannotBeWrittenStillTellsTheRecord)
{
    const BestKey eva{"Eva", 1, 2};
    CBestsFile store(File());
    store.Offer(eva, 10);
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    fs::permissions(fs::path(File()).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(store.Offer(eva, 20)) << "the score beat the best, kept or not";
    EXPECT_EQ(store.Load().Best(eva), 10) << "the old file stands whole";
}

TEST(BestsFilePath, FollowsXdgDataHome)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(CBestsFile::DefaultPath(), "/srv/data/glidex/bests");
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
    EXPECT_EQ(CBestsFile::DefaultPath(),
              std::string(std::getenv("HOME")) + "/.local/share/glidex/bests");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
