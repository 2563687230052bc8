// The replay folder on real files in a temporary folder: the names it
// gives, saving and listing, pruning to the newest 200, failures, and the
// saves in the background.
#include "TestFiles.h"
#include "ReplayFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 2026-12-16 14:03:27 UTC.
constexpr std::time_t kGameEnd = 1797429807;

// Sets an environment variable (or unsets it, for nullopt) for its lifetime.
class CEnvironment {
public:
    CEnvironment(const char* szName, const std::optional<std::string>& value) : m_name(szName)
    {
        if (const char* old = std::getenv(szName))
            m_old = old;
        Set(value);
    }
    ~CEnvironment() { Set(m_old); }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
        if (m_name == "TZ")
            tzset();
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string Name(int minutesAfter, const std::string& player = "Jana")
{
    return CReplayFolder::FileName(kGameEnd + std::time_t{60} * minutesAfter, 2, {player});
}

class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = (fs::temp_directory_path() / "glidex-replays-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_root = dir;
        // The names below are in UTC whatever the machine's zone.
        m_zone.emplace("TZ", "UTC0");
    }

    void TearDown() override
    {
        m_zone.reset();
        RemoveTree(m_root);
    }

    // Every entry of dir, sorted.
    static std::vector<std::string> Entries(const fs::path& dir)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    std::optional<CEnvironment> m_zone;
};

}  // namespace

// --- names -------------------------------------------------------------------

TEST_F(ReplayFolderTest, FileNameKeepsOnlyLettersAndDigitsOfEachName)
{
    struct Case {
        const char* szWhat;
        int nSize;
        std::vector<std::string> names;
        std::string expected;  // after the time stamp
    };
    std::string aThenCs = "a";
    for (int i = 0; i < 12; ++i)
        aThenCs += "č";  // 25 bytes; a cut at 24 would split the last "č"
    std::string xThenKana = "x";
    for (int i = 0; i < 9; ++i)
        xThenKana += "な";  // 28 bytes; a cut at 24 would split the eighth "な"
    const Case cases[] = {
        {"three players", 2, {"Jana", "Petr", "Počítač"}, "size2_Jana-Petr-Počítač"},
        {"no players", 0, {}, "size0"},
        {"only the first four", 1, {"a", "b", "c", "d", "e"}, "size1_a-b-c-d"},
        {"a way up", 1, {"../x"}, "size1_x"},
        {"a slash", 1, {"a/b"}, "size1_a_b"},
        {"hidden", 1, {".hidden"}, "size1_hidden"},
        {"empty", 1, {""}, "size1_hrac"},
        {"nothing but dots and slashes", 1, {"..", "/"}, "size1_hrac-hrac"},
        {"spaces and a hyphen", 1, {" Anna-Marie  Nová "}, "size1_Anna_Marie_Nová"},
        {"control characters",
         1,
         {std::string("a\tb\nc\x7f") + "d" + std::string(1, '\0') + "e"},
         "size1_a_b_c_d_e"},
        {"bytes that are no UTF-8",
         1,
         {"\xff\xfe"
          "ab\xc3"},
         "size1_ab"},
        {"overlong slash",
         1,
         {"a\xc0\xaf"
          "b"},
         "size1_a_b"},
        {"fullwidth slash and a direction override", 1, {"a\uFF0Fb\u202Ec"}, "size1_a_b_c"},
        {"an emoji", 1, {"🐍Had"}, "size1_Had"},
        {"two-byte letters cut between characters",
         1,
         {aThenCs},
         "size1_a" + aThenCs.substr(1, 22)},
        {"three-byte letters cut between characters",
         1,
         {xThenKana},
         "size1_x" + xThenKana.substr(1, 21)},
        {"a gap at the cut", 1, {std::string(23, 'n') + " m"}, "size1_" + std::string(23, 'n')},
    };
    for (const Case& c : cases) {
        const std::string name = CReplayFolder::FileName(kGameEnd, c.nSize, c.names);
        EXPECT_EQ(name, "2026-12-16_14-03-27_" + c.expected + ".glxr") << c.szWhat;
    }
}

TEST_F(ReplayFolderTest, FileNameTellsTheLocalTime)
{
    const struct {
        const char* szZone;
        const char* szStamp;
    } cases[] = {
        {"UTC0", "2026-12-16_14-03-27"},
        {"CET-1", "2026-12-16_15-03-27"},
        {"HST10", "2026-12-16_04-03-27"},
    };
    for (const auto& c : cases) {
        CEnvironment zone("TZ", c.szZone);
        EXPECT_EQ(CReplayFolder::FileName(kGameEnd, 1, {"P"}),
                  std::string(c.szStamp) + "_size1_P.glxr")
            << c.szZone;
    }
}

TEST_F(ReplayFolderTest, DefaultDirIsInTheUsersDataFolder)
{
    const struct {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"/data", "/home/j", "/data/glidex/replays"},
        {std::nullopt, "/home/j", "/home/j/.local/share/glidex/replays"},
        {"", "/home/j", "/home/j/.local/share/glidex/replays"},
        {"relative/data", "/home/j", "/home/j/.local/share/glidex/replays"},
        {std::nullopt, std::nullopt, ""},
        {"relative/data", "relative/home", ""},
    };
    for (const auto& c : cases) {
        CEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        CEnvironment home("HOME", c.home);
        EXPECT_EQ(CReplayFolder::DefaultDir(), c.expected)
            << c.dataHome.value_or("<unset>") << ", " << c.home.value_or("<unset>");
    }
}

// --- saving and listing --------------------------------------------------------

TEST_F(ReplayFolderTest, SavesMakePrivateFoldersAndListNewestFirst)
{
    const fs::path dir = m_root / "data" / "glidex" / "replays";
    CReplayFolder folder(dir.string());
    // Out of time order, and the same name three times.
    ASSERT_TRUE(folder.Save("one minute", Name(1)));
    ASSERT_TRUE(folder.Save("start", Name(0)));
    ASSERT_TRUE(folder.Save("two minutes", Name(2)));
    ASSERT_TRUE(folder.Save("one minute, again", Name(1)));
    ASSERT_TRUE(folder.Save("one minute, third", Name(1)));

    const std::string stem = (dir / "2026-12-16_14-04-27_size2_Jana").string();
    const std::vector<std::string> expected = {
        (dir / Name(2)).string(), stem + "-3.glxr",         stem + "-2.glxr",
        stem + ".glxr",           (dir / Name(0)).string(),
    };
    EXPECT_EQ(folder.List(), expected);
    EXPECT_EQ(ReadBytes(stem + ".glxr"), "one minute");
    EXPECT_EQ(ReadBytes(stem + "-2.glxr"), "one minute, again");
    EXPECT_EQ(ReadBytes(stem + "-3.glxr"), "one minute, third");
    EXPECT_EQ(Entries(dir).size(), expected.size()) << "a temporary file was left";

    for (const fs::path& made : {m_root / "data", m_root / "data" / "glidex", dir}) {
        struct stat st {};
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

TEST_F(ReplayFolderTest, SaveKeepsTheNewest200AndLeavesOtherFilesAlone)
{
    const fs::path dir = m_root / "replays";
    fs::create_directory(dir);
    constexpr int kOld = 204;
    for (int i = 0; i < kOld; ++i)
        WriteBytes(dir / Name(i), "old");
    WriteBytes(dir / "notes.txt", "mine");
    WriteBytes(dir / "my-best-game.glxr", "renamed by the player");

    CReplayFolder folder(dir.string());
    ASSERT_TRUE(folder.Save("new", Name(kOld)));

    for (int i = 0; i <= kOld; ++i)
        EXPECT_EQ(fs::exists(dir / Name(i)), i >= kOld + 1 - 200) << Name(i);
    EXPECT_EQ(ReadBytes(dir / "notes.txt"), "mine");
    EXPECT_EQ(ReadBytes(dir / "my-best-game.glxr"), "renamed by the player");

    const std::vector<std::string> listed = folder.List();
    ASSERT_EQ(listed.size(), CReplayFolder::kKeptReplays + 1);
    EXPECT_EQ(listed.front(), (dir / Name(kOld)).string());
    EXPECT_EQ(listed[199], (dir / Name(kOld + 1 - 200)).string());
    EXPECT_EQ(listed.back(), (dir / "my-best-game.glxr").string());
}

// --- failures ------------------------------------------------------------------

TEST_F(ReplayFolderTest, SaveRefusesWhatIsNoPlainReplayName)
{
    const fs::path dir = m_root / "replays";
    CReplayFolder folder(dir.string());
    for (const std::string& name :
         {std::string("../x.glxr"), std::string("a/b.glxr"), std::string(".x.glxr"),
          std::string("x.txt"), std::string(".glxr"), std::string(), std::string("a\0b.glxr", 8),
          std::string(300, 'a') + ".glxr"}) {
        bool bSaved = true;
        EXPECT_NO_THROW(bSaved = folder.Save("bytes", name));
        EXPECT_FALSE(bSaved) << name;
    }
    EXPECT_TRUE(Entries(m_root).empty());
}

TEST_F(ReplayFolderTest, SaveWhereNoFolderCanBeIsFalse)
{
    WriteBytes(m_root / "file", "not a folder");
    for (const std::string& dir :
         {std::string(), (m_root / "file").string(), (m_root / "file" / "replays").string()}) {
        CReplayFolder folder(dir);
        bool bSaved = true;
        EXPECT_NO_THROW(bSaved = folder.Save("bytes", Name(0)));
        EXPECT_FALSE(bSaved) << dir;
        EXPECT_TRUE(folder.List().empty()) << dir;
    }
    EXPECT_EQ(Entries(m_root), std::vector<std::string>{"file"});
}

TEST_F(ReplayFolderTest, SaveToAReadOnlyFolderIsFalse)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes to a read-only folder";
    const fs::path dir = m_root / "replays";
    fs::create_directory(dir);
    WriteBytes(dir / Name(0), "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    CReplayFolder folder(dir.string());
    bool bSaved = true;
    EXPECT_NO_THROW(bSaved = folder.Save("new", Name(1)));
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(folder.List(), std::vector<std::string>{(dir / Name(0)).string()});
}

// A write cut short, as on a full disk: the file size limit stands in for
// the disk here.
TEST_F(ReplayFolderTest, ReplayThatCannotBeWrittenWholeLeavesNothing)
{
    const fs::path dir = m_root / "replays";
    fs::create_directory(dir);
    CReplayFolder folder(dir.string());

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bSaved = folder.Save(std::string(4096, 'x'), Name(0));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(Entries(dir).empty());
}

// --- in the background -----------------------------------------------------------

TEST_F(ReplayFolderTest, BackgroundSavesAreOnDiskWhenTheFolderIsGone)
{
    const fs::path dir = m_root / "replays";
    {
        CReplayFolder folder(dir.string());
        for (int i = 0; i < 3; ++i)
            folder.SaveInBackground("game " + std::to_string(i), Name(i));
    }
    const std::vector<std::string> listed = CReplayFolder(dir.string()).List();
    ASSERT_EQ(listed.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadBytes(listed[static_cast<std::size_t>(2 - i)]), "game " + std::to_string(i));
}

TEST_F(ReplayFolderTest, BackgroundFailureIsOneLineOnStandardError)
{
    WriteBytes(m_root / "file", "not a folder");
    ::testing::internal::CaptureStderr();
    {
        CReplayFolder folder((m_root / "file" / "replays").string());
        folder.SaveInBackground("bytes", Name(0));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("glidex: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.back(), '\n');
}
