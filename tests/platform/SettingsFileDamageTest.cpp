// The settings file when things go wrong: damaged files, a directory that
// cannot be written, a full disk, and several copies of the game at once.
#include "SettingsFileFixture.h"

#include <csignal>
#include <fstream>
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
    std::string strBytes;                 // the damaged file
    int nUsers, nSpeed, nSize, nSound;    // what loads (over 0 players, 400, 1, 1)
    const char* szPlayerName;             // player 1's loaded nickname
    bool bKeptAsBad;                      // the next save keeps it as glidex.conf.bad
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.szName; }

class DamagedFileTest : public SettingsFileTest, public ::testing::WithParamInterface<DamageCase> {};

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
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::Values(
    DamageCase{"Empty", "", 0, 400, 1, 1, "", false},
    DamageCase{"TruncatedMidLine", "SnakeSpeed=180\n[PlayerNr1]\nName=Pepa\nCit", 0, 180, 1,
               1, "Pepa", true},
    DamageCase{"TruncatedGroupHeader", "NumberOfUsers=3\n[PlayerN", 3, 400, 1, 1, "", true},
    DamageCase{"TruncatedInsideACharacter", "SnakeSound=0\n[PlayerNr1]\nName=Ji\xc5", 0, 400, 1,
               0, "", true},
    DamageCase{"RandomBytes", RandomBytes(4096), 0, 400, 1, 1, "", true},
    DamageCase{"NulBytesInALine", std::string("PlaygroundSize=2\n[PlayerNr1]\nName=Pe\0pa\n", 40),
               0, 400, 2, 1, "", true},
    DamageCase{"NotUtf8Line", "[PlayerNr1]\nCity=Plze\xf2\nName=Pepa\n", 0, 400,
               1, 1, "Pepa", true},
    DamageCase{"EntryWithoutAName", "SnakeSpeed=240\n =x\n[PlayerNr1]\nName=Pepa\n", 0, 240, 1,
               1, "Pepa", true},
    DamageCase{"WrongTypes", "NumberOfUsers=two\nSnakeSpeed=fast\n[PlayerNr1]\nName=Pepa\n", 0,
               400, 1, 1, "Pepa", false}
), [](const auto& info) { return std::string(info.param.szName); });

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
    { std::ofstream(Dir()) << "not a directory\n"; }
    GameSettings settings = Settings(0, 400, 1, 1);
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nNumberOfUsers, 0);
    Store().SaveSettings(Settings(3, 120, 2, 0));
    EXPECT_EQ(ReadBytes(Dir()), "not a directory\n");
}

// --- failed saves ----------------------------------------------------------------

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
        { std::ofstream touch(lock); }
        fs::permissions(lock, fs::perms::all);
    }
    fs::permissions(ConfigHome(), fs::perms(0755));
    fs::permissions(File(), fs::perms(0644));
    fs::permissions(Dir(), fs::perms(0555));

    int status = RunInChild([&] {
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
        return 0;
    }, true);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(DirEntries().size(), GetParam().bLockFileWritable ? 2u : 1u);  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(Directory, UnwritableDirectoryTest, ::testing::Values(
    FailedSaveCase{"NoLockFile", false},
    FailedSaveCase{"LockFileWritable", true}
), [](const auto& info) { return std::string(info.param.szName); });

// The disk fills up while the new file is written.
TEST_F(SettingsFileTest, FullDiskLeavesTheOldFileByteForByte)
{
    std::string old = "# kept\nNumberOfUsers=4\n[PlayerNr1]\nName=Pepa\n";
    WriteFile(old);
    int status = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {16, 16};  // writes beyond 16 bytes fail (EFBIG)
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        Store().SaveProfile(1, Named("Eva"));
        Store().SaveSettings(Settings(3, 120, 2, 0));
        return 0;
    }, false);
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
