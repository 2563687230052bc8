// The settings file when things go wrong: damaged files, a directory that
// cannot be written, a full disk, and several copies of the game at once.
#include "SettingsFileFixture.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

GameSettings Settings(int users, int speed, int size, int sound)
{
    GameSettings settings;
    settings.nNumberOfUsers = users;
    settings.nSnakeSpeed = speed;
    settings.nPlaygroundSize = size;
    settings.nSnakeSound = sound;
    return settings;
}

std::string RandomBytes(size_t n)
{
    std::mt19937 random(8);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

CPlayerInfo Named(const char* name)
{
    CPlayerInfo info;
    info.name = name;
    info.city = "Brno";
    return info;
}

}  // namespace

// --- damaged files -------------------------------------------------------------

struct DamageCase {
    const char* szName;
    std::string strBytes;               // the damaged file
    int nUsers, nSpeed, nSize, nSound;  // what loads (over 0 players, 400, 1, 1)
    const char* szPlayerName;           // player 1's loaded nickname
    bool bKeptAsBad;                    // the next save keeps it as glidex.conf.bad
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.szName; }

class DamagedFileTest : public SettingsFileTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, LoadsWhatCanBeReadAndTheNextSaveKeepsTheRest)
{
    const DamageCase& c = GetParam();
    WriteFile(c.strBytes);

    GameSettings settings = Settings(0, 400, 1, 1);
    CPlayerInfo info;
    Store().LoadSettings(settings);
    Store().LoadProfile(1, info);
    EXPECT_EQ(settings.nNumberOfUsers, c.nUsers);
    EXPECT_EQ(settings.nSnakeSpeed, c.nSpeed);
    EXPECT_EQ(settings.nPlaygroundSize, c.nSize);
    EXPECT_EQ(settings.nSnakeSound, c.nSound);
    EXPECT_EQ(info.name, c.szPlayerName);
    // The damaged file is set aside at once, and the player is told, once.
    EXPECT_EQ(ReadBytes(BadFile()), c.bKeptAsBad ? c.strBytes : "<missing>");
    const std::vector<std::string> notices = Store().TakeNotices();
    ASSERT_EQ(notices.size(), c.bKeptAsBad ? 1u : 0u);
    if (c.bKeptAsBad) {
        EXPECT_NE(notices[0].find("glidex.conf.bad"), std::string::npos) << notices[0];
    }

    Store().SaveSettings(Settings(3, 120, 2, 0));
    EXPECT_EQ(ReadBytes(BadFile()), c.bKeptAsBad ? c.strBytes : "<missing>");
    EXPECT_EQ(StoredValue("/NumberOfUsers"), "3");
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "120");
    // What was readable is still there after the save ...
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), *c.szPlayerName ? c.szPlayerName : "<none>");
    // ... and the rewritten file reads whole: the next save keeps no copy.
    const std::string bad = ReadBytes(BadFile());
    Store().SaveProfile(2, Named("Eva"));
    EXPECT_EQ(ReadBytes(BadFile()), bad);
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), *c.szPlayerName ? c.szPlayerName : "<none>");
    EXPECT_TRUE(Store().TakeNotices().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Empty", "", 0, 400, 1, 1, "", false},
        DamageCase{"TruncatedMidLine", "SnakeSpeed=180\n[PlayerNr1]\nName=Pepa\nCit", 0, 180, 1, 1,
                   "Pepa", true},
        DamageCase{"TruncatedGroupHeader", "NumberOfUsers=3\n[PlayerN", 3, 400, 1, 1, "", true},
        DamageCase{"TruncatedInsideACharacter", "SnakeSound=0\n[PlayerNr1]\nName=Ji\xc5", 0, 400, 1,
                   0, "", true},
        DamageCase{"RandomBytes", RandomBytes(4096), 0, 400, 1, 1, "", true},
        DamageCase{"NulBytesInALine",
                   std::string("PlaygroundSize=2\n[PlayerNr1]\nName=Pe\0pa\n", 40), 0, 400, 2, 1,
                   "", true},
        DamageCase{"NotUtf8Line", "[PlayerNr1]\nCity=Plze\xf2\nName=Pepa\n", 0, 400, 1, 1, "Pepa",
                   true},
        DamageCase{"EntryWithoutAName", "SnakeSpeed=240\n =x\n[PlayerNr1]\nName=Pepa\n", 0, 240, 1,
                   1, "Pepa", true},
        DamageCase{"WrongTypes", "NumberOfUsers=two\nSnakeSpeed=fast\n[PlayerNr1]\nName=Pepa\n", 0,
                   400, 1, 1, "Pepa", false},
        // Over 1 MiB is no settings file: nothing of it is read.
        DamageCase{"OverOneMebibyte",
                   "SnakeSpeed=180\n[PlayerNr1]\nName=Pepa\n# " + std::string(1 << 20, 'x') + "\n",
                   0, 400, 1, 1, "", true},
        // Some editors start UTF-8 with a byte-order mark: the file is whole.
        DamageCase{"ByteOrderMarkBeforeAGroup", "\xEF\xBB\xBF[PlayerNr1]\nName=Pepa\n", 0, 400, 1,
                   1, "Pepa", false}),
    [](const auto& test) { return std::string(test.param.szName); });

TEST_F(SettingsFileTest, NewerDamageReplacesAnOlderBadCopy)
{
    WriteFile("first\n");
    Store().SaveSettings(Settings(2, 400, 1, 1));
    WriteFile("second\n");
    Store().SaveSettings(Settings(2, 400, 1, 1));
    EXPECT_EQ(ReadBytes(BadFile()), "second\n");
    EXPECT_EQ(DirEntries(),
              (std::vector<std::string>{"glidex.conf", "glidex.conf.bad", "glidex.conf.lock"}));
}

TEST_F(SettingsFileTest, DirectoryInPlaceOfTheFileStaysAndNothingIsWritten)
{
    fs::create_directories(File() / "inside");
    GameSettings settings = Settings(0, 400, 1, 1);
    CPlayerInfo info = Named("old");
    Store().LoadSettings(settings);
    Store().LoadProfile(1, info);
    EXPECT_EQ(settings.nSnakeSpeed, 400);
    EXPECT_EQ(info.name, "");

    Store().SaveSettings(Settings(3, 120, 2, 0));
    Store().SaveProfile(1, Named("Pepa"));
    OnlineSettings online;
    Store().LoadOnlineSettings(online);
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"glidex.conf", "glidex.conf.lock"}));
}

TEST_F(SettingsFileTest, FileInPlaceOfTheDirectoryStaysAndNothingIsWritten)
{
    fs::create_directories(ConfigHome());
    {
        std::ofstream(Dir()) << "not a directory\n";
    }
    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nNumberOfUsers, 0);
    Store().SaveSettings(Settings(3, 120, 2, 0));
    EXPECT_EQ(ReadBytes(Dir()), "not a directory\n");
}

TEST_F(SettingsFileTest, AByteOrderMarkIsReadOverAndNeverWritten)
{
    WriteFile("\xEF\xBB\xBFNumberOfUsers=3\nSnakeSpeed=180\n");
    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nNumberOfUsers, 3);
    settings.nNumberOfUsers = 4;
    Store().SaveSettings(settings);
    const std::string bytes = ReadBytes(File());
    EXPECT_EQ(bytes.rfind("NumberOfUsers=4\n", 0), 0u) << bytes;
    EXPECT_EQ(bytes.find("NumberOfUsers", 1), std::string::npos) << "one line for the key";
    EXPECT_EQ(ReadBytes(BadFile()), "<missing>");
}

// --- a linked file -----------------------------------------------------------------

// Dotfile managers keep the file in a repository of their own and link it.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenThroughToItsTargetKeepingItsMode)
{
    const fs::path dotfiles = ConfigHome() / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(Dir());
    {
        std::ofstream(dotfiles / "glidex.conf") << "SnakeSpeed=180\n";
    }
    fs::permissions(dotfiles / "glidex.conf", fs::perms(0640));
    fs::create_symlink("../dotfiles/glidex.conf", File());

    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nSnakeSpeed, 180);
    settings.nSnakeSpeed = 60;
    Store().SaveSettings(settings);
    Store().SaveProfile(1, Named("Pepa"));

    EXPECT_TRUE(fs::is_symlink(File())) << "the link stays a link";
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "60");
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), "Pepa");
    EXPECT_NE(ReadBytes(dotfiles / "glidex.conf").find("SnakeSpeed=60"), std::string::npos);
    EXPECT_EQ(fs::status(dotfiles / "glidex.conf").permissions(), fs::perms(0640));
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"glidex.conf", "glidex.conf.lock"}));
    EXPECT_EQ(fs::directory_iterator(dotfiles)->path().filename(), "glidex.conf")
        << "no temporary file left beside the target";
}

TEST_F(SettingsFileTest, ANewFileIsTheOwnersAloneAndAChangedModeStays)
{
    Store().SaveSettings(Settings(2, 400, 1, 1));
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0600));
    fs::permissions(File(), fs::perms(0644));
    Store().SaveSettings(Settings(3, 400, 1, 1));
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0644));
}

// --- two copies at exit --------------------------------------------------------------

// Both copies loaded the same file; the first changes its settings and ends,
// the second ends later without having changed anything, or another value.
TEST_F(SettingsFileTest, ACopyEndingLaterWritesOnlyWhatItChanged)
{
    WriteFile("NumberOfUsers=2\nSnakeSpeed=400\nPlaygroundSize=1\nSnakeSound=1\n");
    CSettingsFile first(File().string()), second(File().string());
    GameSettings mine = Settings(0, 400, 1, 1), theirs = mine;
    first.LoadSettings(mine);
    second.LoadSettings(theirs);

    mine = Settings(4, 120, 2, 1);
    first.SaveSettings(mine);
    second.SaveSettings(theirs);
    EXPECT_EQ(StoredValue("/NumberOfUsers"), "4");
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "120");
    EXPECT_EQ(StoredValue("/PlaygroundSize"), "2");

    theirs.nSnakeSound = 0;
    second.SaveSettings(theirs);
    EXPECT_EQ(StoredValue("/SnakeSound"), "0");
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "120") << "the first copy's change stays";
}

TEST_F(SettingsFileTest, AValueMissingFromTheFileIsWrittenEvenUnchanged)
{
    WriteFile("SnakeSpeed=240\n");
    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    Store().SaveSettings(settings);
    EXPECT_EQ(StoredValue("/NumberOfUsers"), "0");
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "240");
    EXPECT_EQ(StoredValue("/PlaygroundSize"), "1");
    EXPECT_EQ(StoredValue("/SnakeSound"), "1");
}

// A file read at start is not read again while it stays the same; changed
// by another copy (or by hand), it is.
TEST_F(SettingsFileTest, AFileChangedSinceTheLastReadIsReadAgain)
{
    WriteFile("[PlayerNr1]\nName=Pepa\n");
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, File().c_str(), hourAgo, 0), 0);
    CPlayerInfo info;
    Store().LoadProfile(1, info);
    EXPECT_EQ(info.name, "Pepa");

    CSettingsFile(File().string()).SaveProfile(1, Named("Eva"));
    Store().LoadProfile(1, info);
    EXPECT_EQ(info.name, "Eva");

    WriteFile("[PlayerNr1]\nName=Ola\n");
    Store().LoadProfile(1, info);
    EXPECT_EQ(info.name, "Ola");
}

// --- failed saves ----------------------------------------------------------------

// What stands in the way of a save, and what the player is told, once a run.
struct ObstacleCase {
    const char* szName;
    std::function<void(const fs::path& dir)> place;
    const char* szReason;  // in the notice
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.szName; }

class SaveObstacleTest : public SettingsFileTest,
                         public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(SaveObstacleTest, TheFirstFailedSaveIsReportedOnce)
{
    WriteFile("SnakeSpeed=60\n");
    GetParam().place(Dir());
    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nSnakeSpeed, 60);
    EXPECT_TRUE(Store().TakeNotices().empty()) << "nothing failed yet";

    Store().SaveSettings(Settings(3, 120, 2, 0));
    Store().SaveProfile(2, Named("Eva"));
    const std::vector<std::string> notices = Store().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("nastavení hry"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(File().string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(GetParam().szReason), std::string::npos) << notices[0];
    Store().SaveSettings(Settings(4, 120, 2, 0));
    EXPECT_TRUE(Store().TakeNotices().empty()) << "told once a run";
    EXPECT_EQ(ReadBytes(File()), "SnakeSpeed=60\n");
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SaveObstacleTest,
                         ::testing::Values(ObstacleCase{"ADirectoryInPlaceOfTheLock",
                                                        [](const fs::path& dir) {
                                                            fs::create_directory(
                                                                dir / "glidex.conf.lock");
                                                        },
                                                        "glidex.conf.lock"},
                                           ObstacleCase{"TheLockALinkIntoNowhere",
                                                        [](const fs::path& dir) {
                                                            fs::create_symlink(
                                                                "missing/dir/lock",
                                                                dir / "glidex.conf.lock");
                                                        },
                                                        "glidex.conf.lock"}),
                         [](const auto& test) { return std::string(test.param.szName); });

struct FailedSaveCase {
    const char* szName;
    bool bLockFileWritable;  // the lock can be taken, the new file cannot be written
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.szName; }

class UnwritableDirectoryTest : public SettingsFileTest,
                                public ::testing::WithParamInterface<FailedSaveCase> {};

// Run by an ordinary user (a child process gives up root for it).
TEST_P(UnwritableDirectoryTest, LoadsTheFileAndLeavesItByteForByte)
{
    const std::string old = "SnakeSpeed=60\n[PlayerNr1]\nName=Pepa\n";
    WriteFile(old);
    fs::path lock = Dir() / "glidex.conf.lock";
    if (GetParam().bLockFileWritable) {
        {
            std::ofstream touch(lock);
        }
        fs::permissions(lock, fs::perms::all);
    }
    fs::permissions(ConfigHome(), fs::perms(0755));
    fs::permissions(File(), fs::perms(0644));
    fs::permissions(Dir(), fs::perms(0555));

    int status = RunInChild(
        [&] {
            GameSettings settings = Settings(0, 400, 1, 1);
            Store().LoadSettings(settings);
            CPlayerInfo info;
            Store().LoadProfile(1, info);
            if (settings.nSnakeSpeed != 60 || info.name != "Pepa")
                return 1;
            if (access(Dir().c_str(), W_OK) == 0)
                return 2;  // the directory is writable for this user after all
            Store().SaveSettings(Settings(3, 120, 2, 0));
            Store().SaveProfile(1, Named("Eva"));
            OnlineSettings online;
            Store().LoadOnlineSettings(online);
            const std::vector<std::string> notices = Store().TakeNotices();
            if (notices.size() != 1 || notices[0].find("oprávnění") == std::string::npos)
                return 3;  // one notice, of the first failure, with its reason
            return 0;
        },
        true);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(DirEntries().size(), GetParam().bLockFileWritable ? 2u : 1u);  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(Directory, UnwritableDirectoryTest,
                         ::testing::Values(FailedSaveCase{"NoLockFile", false},
                                           FailedSaveCase{"LockFileWritable", true}),
                         [](const auto& test) { return std::string(test.param.szName); });

// The disk fills up while the new file is written.
TEST_F(SettingsFileTest, FullDiskLeavesTheOldFileByteForByte)
{
    std::string old = "# kept\nNumberOfUsers=4\n[PlayerNr1]\nName=Pepa\n";
    WriteFile(old);
    int status = RunInChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {16, 16};  // writes beyond 16 bytes fail (EFBIG)
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 1;
            Store().SaveProfile(1, Named("Eva"));
            Store().SaveSettings(Settings(3, 120, 2, 0));
            return 0;
        },
        false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"glidex.conf", "glidex.conf.lock"}));
}

// --- several copies of the game ---------------------------------------------------

// Four copies save at the same moment, each a profile slot of its own per
// save: no save undoes another.
TEST_F(SettingsFileTest, CopiesSavingAtOnceLoseNoSave)
{
    constexpr int kCopies = 4, kSaves = 20;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0)  // all start when the pipe closes
                _exit(1);
            CSettingsFile store(File().string());
            for (int save = 0; save < kSaves; ++save) {
                const int slot = 1 + copy * kSaves + save;
                store.SaveProfile(slot, Named(("Hráč" + std::to_string(slot)).c_str()));
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int slot = 1; slot <= kCopies * kSaves; ++slot)
        EXPECT_EQ(StoredValue("/PlayerNr" + std::to_string(slot) + "/Name"),
                  "Hráč" + std::to_string(slot));
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"glidex.conf", "glidex.conf.lock"}));
}
