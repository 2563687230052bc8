// The settings file on a real file: first run, stored values, profiles and
// the online addresses.
#include "SettingsFileFixture.h"

#include <sys/stat.h>

namespace {

// The game window's values before it loads (its construction sets these).
GameSettings WindowDefaults()
{
    GameSettings settings;
    // No players is a count the clamp changes: a test that loads nothing sees 0 become 2 after
    // ClampNumberOfUsers.
    settings.nNumberOfUsers = 0;
    settings.nSnakeSpeed = 400;
    settings.nPlaygroundSize = 1;
    settings.nSnakeSound = 1;
    return settings;
}

CPlayerInfo Profile(std::string name, std::string realName, std::string eMail,
                    std::string dateOfBirth, std::string country, std::string city)
{
    CPlayerInfo info;
    info.name = std::move(name);
    info.realName = std::move(realName);
    info.eMail = std::move(eMail);
    info.dateOfBirth = std::move(dateOfBirth);
    info.country = std::move(country);
    info.city = std::move(city);
    return info;
}

void ExpectSameTexts(const CPlayerInfo& expected, const CPlayerInfo& actual)
{
    // EXPECT rather than ASSERT, so one run reports every text that differs.
    EXPECT_EQ(expected.name, actual.name);
    EXPECT_EQ(expected.realName, actual.realName);
    EXPECT_EQ(expected.eMail, actual.eMail);
    EXPECT_EQ(expected.dateOfBirth, actual.dateOfBirth);
    EXPECT_EQ(expected.country, actual.country);
    EXPECT_EQ(expected.city, actual.city);
}

}  // namespace

// --- first run ---------------------------------------------------------------

TEST_F(SettingsFileTest, FirstRunLoadsDefaultsAndWritesNothing)
{
    GameSettings settings = WindowDefaults();
    // Filled with "x" so that the load has something to clear: a profile that is not stored must
    // come back as six empty texts, not as what the caller had.
    CPlayerInfo info = Profile("x", "x", "x", "x", "x", "x");
    Store().LoadProfile(1, info);
    Store().LoadSettings(settings);
    // Loading does not clamp, so the caller does it afterwards, here turning the untouched 0 into
    // 2.
    settings.ClampNumberOfUsers();

    EXPECT_EQ(settings.nNumberOfUsers, 2);
    EXPECT_EQ(settings.nSnakeSpeed, 400);
    EXPECT_EQ(settings.nPlaygroundSize, 1);
    EXPECT_EQ(settings.nSnakeSound, 1);
    ExpectSameTexts(CPlayerInfo(), info);
    // Not even the directory may appear: loading settings or a profile only reads.
    EXPECT_FALSE(std::filesystem::exists(Dir()));
}

TEST_F(SettingsFileTest, FirstSaveCreatesTheDirectoryAndWritesTheFourValues)
{
    GameSettings settings = WindowDefaults();
    Store().LoadSettings(settings);
    settings.ClampNumberOfUsers();
    // Differs from the window's 400, so the stored 60 can only come from this change.
    settings.nSnakeSpeed = 60;
    Store().SaveSettings(settings);

    EXPECT_EQ(StoredValue("/NumberOfUsers"), "2");
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "60");
    EXPECT_EQ(StoredValue("/PlaygroundSize"), "1");
    EXPECT_EQ(StoredValue("/SnakeSound"), "1");
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), "<none>");  // profiles only on their own save
    // The lock file stays beside the settings after a save. Comparing the whole list also shows
    // that the save leaves no temporary file behind.
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"glidex.conf", "glidex.conf.lock"}));
    // Profiles hold personal details: the file is the user's alone.
    struct stat st {};
    // ASSERT, because after a failed stat the mode below would be the zero from the initializer
    // and say nothing about the file.
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, ProfileSaveWritesTheSixTextsOfThatPlayerOnly)
{
    Store().SaveProfile(
        1, Profile("Pepa", "Josef Novák", "pepa@example.cz", "1.2.1990", "Česko", "Brno"));

    // StoredValue parses the file itself, so these lines check the group and key names on disk,
    // which a save and load through the store alone would not. Player 1 goes to the group
    // PlayerNr1.
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), "Pepa");
    EXPECT_EQ(StoredValue("/PlayerNr1/RealName"), "Josef Novák");
    EXPECT_EQ(StoredValue("/PlayerNr1/EMail"), "pepa@example.cz");
    EXPECT_EQ(StoredValue("/PlayerNr1/DateOfBirth"), "1.2.1990");
    EXPECT_EQ(StoredValue("/PlayerNr1/Country"), "Česko");
    EXPECT_EQ(StoredValue("/PlayerNr1/City"), "Brno");
    EXPECT_EQ(StoredValue("/PlayerNr2/Name"), "<none>");
    EXPECT_EQ(StoredValue("/NumberOfUsers"), "<none>");  // settings only at exit
}

// --- stored values -----------------------------------------------------------

struct StoredCase {
    const char* szLine;                 // the file's one line
    int nUsers, nSpeed, nSize, nSound;  // read from it (before the clamp)
    // The count after ClampNumberOfUsers: 7 becomes 4, while 0 and -1 become 2 and not 1. A stored
    // 1 stays 1.
    int nClampedUsers;
};

// GoogleTest finds this overload by the argument's type and uses it to name the failing case by
// its line; otherwise it would print the struct's raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << '"' << c.szLine << '"'; }

class StoredValueTest : public SettingsFileTest,
                        public ::testing::WithParamInterface<StoredCase> {};

// The values loaded over settings of 3 players, 400 ms, standard, sound on.
TEST_P(StoredValueTest, LoadsAsTheGameReadsIt)
{
    const StoredCase& c = GetParam();
    WriteFile(std::string(c.szLine) + "\n");
    GameSettings settings = WindowDefaults();
    // Three players pass the clamp unchanged, so a rejected value shows as 3 both before and after
    // it. With the window's 0 the clamped count would be 2, the same as for a stored 0.
    settings.nNumberOfUsers = 3;
    Store().LoadSettings(settings);
    EXPECT_EQ(settings.nNumberOfUsers, c.nUsers);
    EXPECT_EQ(settings.nSnakeSpeed, c.nSpeed);
    EXPECT_EQ(settings.nPlaygroundSize, c.nSize);
    EXPECT_EQ(settings.nSnakeSound, c.nSound);
    // Clamped only after the raw values are checked, since the clamp would hide what was read: 7
    // and 4 would both end as 4.
    settings.ClampNumberOfUsers();
    EXPECT_EQ(settings.nNumberOfUsers, c.nClampedUsers);
}

// The numbers after each line are users, speed, size, sound and clamped users. Integers are taken
// as 32-bit images: 4294967295 is 2^32 - 1 and reads as -1, while 4294967296 and -2147483649 lie
// just outside what 32 bits hold and change nothing. A speed must also be positive, so 2147483648,
// which wraps to -2147483648, leaves 400, and 1 is the smallest speed taken here. The row with
// \r\n ends in a bare \r because the test adds the last \n itself.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        StoredCase{"NumberOfUsers=7", 7, 400, 1, 1, 4},
        StoredCase{"NumberOfUsers=0", 0, 400, 1, 1, 2},
        StoredCase{"NumberOfUsers=4294967295", -1, 400, 1, 1, 2},  // the DWORD image of -1
        StoredCase{"NumberOfUsers=-1", -1, 400, 1, 1, 2},
        StoredCase{"NumberOfUsers=4294967296", 3, 400, 1, 1, 3},  // no 32-bit value: unchanged
        StoredCase{"NumberOfUsers=-2147483649", 3, 400, 1, 1, 3},
        StoredCase{"NumberOfUsers=abc", 3, 400, 1, 1, 3},  // no integer: unchanged
        StoredCase{"NumberOfUsers=4x", 3, 400, 1, 1, 3},
        StoredCase{"NumberOfUsers=", 3, 400, 1, 1, 3},
        StoredCase{"NumberOfUsers = 1", 1, 400, 1, 1, 1},
        StoredCase{"NumberOfUsers=1 ", 1, 400, 1, 1, 1},
        StoredCase{"NumberOfUsers=1\r\nSnakeSpeed=60\r", 1, 60, 1, 1, 1},  // edited on Windows
        StoredCase{"SnakeSpeed=333", 3, 333, 1, 1, 3},                     // no level of the dialog
        StoredCase{"SnakeSpeed=2147483648", 3, 400, 1, 1, 3},  // INT32_MIN: no tick would come
        StoredCase{"SnakeSpeed=-5", 3, 400, 1, 1, 3}, StoredCase{"SnakeSpeed=0", 3, 400, 1, 1, 3},
        StoredCase{"SnakeSpeed=1", 3, 1, 1, 1, 3},
        StoredCase{"\xEF\xBB\xBFNumberOfUsers=1", 1, 400, 1, 1, 1},  // a byte-order mark
        StoredCase{"PlaygroundSize=9", 3, 400, 1, 1, 3},             // out of range: default
        StoredCase{"PlaygroundSize=-1", 3, 400, 1, 1, 3},
        StoredCase{"PlaygroundSize=2", 3, 400, 2, 1, 3},
        StoredCase{"PlaygroundSize=0", 3, 400, 0, 1, 3},
        StoredCase{"SnakeSound=5", 3, 400, 1, 1, 3}, StoredCase{"SnakeSound=0", 3, 400, 1, 0, 3},
        StoredCase{"[PlayerNr1]\nSnakeSpeed=100", 3, 400, 1, 1, 3}  // only the top level counts
        ));

TEST_F(SettingsFileTest, SavedSettingsLoadBack)
{
    GameSettings saved = WindowDefaults();
    // Each of the four values differs from WindowDefaults, so one that failed to load back would
    // show.
    saved.nNumberOfUsers = 4;
    saved.nSnakeSpeed = 180;
    saved.nPlaygroundSize = 2;
    saved.nSnakeSound = 0;
    Store().SaveSettings(saved);

    GameSettings loaded = WindowDefaults();
    // A new store on the same path has to get the values from the file, not from anything the
    // saving store may still hold.
    CSettingsFile(File().string()).LoadSettings(loaded);
    EXPECT_EQ(loaded.nNumberOfUsers, 4);
    EXPECT_EQ(loaded.nSnakeSpeed, 180);
    EXPECT_EQ(loaded.nPlaygroundSize, 2);
    EXPECT_EQ(loaded.nSnakeSound, 0);
}

// A save changes its own values and leaves the rest of the file as it was.
TEST_F(SettingsFileTest, SaveKeepsCommentsAndOtherValues)
{
    // Holds both comment styles, a key the store does not know and another player's profile, with
    // the last comment inside that player's group. The two saves below must work around all of
    // them.
    WriteFile("# my settings\n"
              "SnakeSpeed=120\n"
              "Theme=dark\n"
              "[PlayerNr2]\n"
              "Name=Eva\n"
              "; note\n");
    GameSettings settings = WindowDefaults();
    settings.nNumberOfUsers = 3;
    Store().SaveSettings(settings);
    // The file has no PlayerNr1 group yet, so this save has to add one without disturbing
    // PlayerNr2.
    Store().SaveProfile(1, Profile("Jan", "", "", "", "", ""));

    const std::string bytes = ReadBytes(File());
    // The comments are looked for in the raw bytes, since a parsed value would not show whether
    // they survived.
    EXPECT_NE(bytes.find("# my settings\n"), std::string::npos);
    EXPECT_NE(bytes.find("; note\n"), std::string::npos);
    // The one line that had to change: 120 gives way to the window's 400.
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "400");
    EXPECT_EQ(StoredValue("/Theme"), "dark");
    EXPECT_EQ(StoredValue("/PlayerNr2/Name"), "Eva");
    EXPECT_EQ(StoredValue("/PlayerNr1/Name"), "Jan");
    EXPECT_FALSE(std::filesystem::exists(BadFile()));
}

// --- profiles ----------------------------------------------------------------

TEST_F(SettingsFileTest, CzechAndAwkwardTextsRoundTrip)
{
    // Each text holds something a configuration file may treat specially: spaces at both ends,
    // surrounding quotes, comment signs, an equals sign, a backslash, a variable reference and a
    // tab. All must come back exactly, without trimming, unquoting or expansion.
    const CPlayerInfo saved =
        Profile("Jiří", "Řehoř Žluťoučký", " mezera@na.kraji ", "\"1.1.2000\"",
                "Česká republika; #1 = \\ $HOME", "Ústí nad Labem\tÚ");
    Store().SaveProfile(4, saved);
    // Checked on the bytes, because a load with the same wrong encoding as the save would still
    // round-trip.
    EXPECT_NE(ReadBytes(File()).find("Name=Jiří\n"), std::string::npos);  // stored as UTF-8

    CPlayerInfo loaded;
    CSettingsFile(File().string()).LoadProfile(4, loaded);
    ExpectSameTexts(saved, loaded);
}

TEST_F(SettingsFileTest, LoadingReplacesAllSixTexts)
{
    WriteFile("[PlayerNr2]\nRealName=Eva Nová\nCity=Plzeň\n");  // Name deleted by hand
    CPlayerInfo info = Profile("old", "old", "old", "old", "old", "old");
    Store().LoadProfile(2, info);
    // Keys missing from a stored group load as empty texts, so nothing of "old" is left even
    // though the group itself exists.
    ExpectSameTexts(Profile("", "Eva Nová", "", "", "", "Plzeň"), info);

    // Filled again, so that the wholly missing group is tested against old texts too.
    info = Profile("old", "old", "old", "old", "old", "old");
    Store().LoadProfile(3, info);  // never saved
    ExpectSameTexts(CPlayerInfo(), info);
    EXPECT_EQ(StoredValue("/PlayerNr3/Name"), "<none>");  // loading creates nothing
}

// Up to 299 characters load; a longer text loads as empty, the others intact.
TEST_F(SettingsFileTest, TextOver299CharactersLoadsEmpty)
{
    std::string czech299;
    for (int i = 0; i < 299; ++i)
        czech299 += "ř";  // 598 bytes, 299 characters
    // The limit counts characters, not bytes: 299 times "ř" takes 598 bytes and loads, while the
    // same text with an "x" has 300 characters and loads empty, as the 300 times "b" does. City
    // comes after the rejected texts to show that they do not stop the load.
    CPlayerInfo saved = Profile("Pepa", std::string(299, 'a'), std::string(300, 'b'), czech299,
                                czech299 + "x", "Brno");
    Store().SaveProfile(1, saved);

    CPlayerInfo loaded;
    Store().LoadProfile(1, loaded);
    ExpectSameTexts(Profile("Pepa", std::string(299, 'a'), "", czech299, "", "Brno"), loaded);
}

// Two copies of the game that each save a profile keep both.
TEST_F(SettingsFileTest, TwoStoresSavingInTurnKeepEachOthersValues)
{
    // Both stores exist before either saves. A store that wrote back the file as it was at its own
    // construction would lose the other's profile.
    CSettingsFile first(File().string());
    CSettingsFile second(File().string());
    first.SaveProfile(2, Profile("Eva", "", "", "", "", ""));
    second.SaveProfile(3, Profile("Adam", "", "", "", "", ""));
    GameSettings settings = WindowDefaults();
    settings.nNumberOfUsers = 4;
    // The first store saves again after the second, so it must also pick up Adam, which was
    // written since its own last save.
    first.SaveSettings(settings);

    EXPECT_EQ(StoredValue("/PlayerNr2/Name"), "Eva");
    EXPECT_EQ(StoredValue("/PlayerNr3/Name"), "Adam");
    EXPECT_EQ(StoredValue("/NumberOfUsers"), "4");
}

// --- online addresses ----------------------------------------------------------

TEST_F(SettingsFileTest, MissingOnlineAddressesAreWrittenBack)
{
    OnlineSettings online;
    // Unlike the loads of settings and profiles, this one writes: there is no file yet, and
    // afterwards it holds the defaults, where the user can find and edit them.
    Store().LoadOnlineSettings(online);
    const OnlineSettings defaults;
    EXPECT_EQ(online.strTopScoreAddress, defaults.strTopScoreAddress);
    EXPECT_EQ(StoredValue("/Online/TopScoreAddress"), defaults.strTopScoreAddress);
    EXPECT_EQ(StoredValue("/Online/HomePageAddress"), defaults.strHomePageAddress);
    EXPECT_EQ(StoredValue("/Online/ContactEMail"), defaults.strContactEMail);
    EXPECT_EQ(StoredValue("/Online/ConnectTimeoutMs"), "5000");
    EXPECT_EQ(StoredValue("/Online/RequestTimeoutMs"), "15000");
}

TEST_F(SettingsFileTest, StoredRequestWaits)
{
    // A wait has to be a positive number. Anything else gives the default of 5000 ms in memory.
    const struct {
        const char* stored;
        int connectMs;
    } cases[] = {
        {"2500", 2500}, {"0", 5000},                          // no wait at all is no setting
        {"-100", 5000}, {"abc", 5000}, {"4294967295", 5000},  // -1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The request wait is valid in every case, so a bad connect wait must not spoil the value
        // next to it.
        WriteFile(std::string("[Online]\nConnectTimeoutMs=") + c.stored +
                  "\nRequestTimeoutMs=20000\n");
        OnlineSettings online;
        Store().LoadOnlineSettings(online);
        EXPECT_EQ(online.nConnectTimeoutMs, c.connectMs);
        EXPECT_EQ(online.nRequestTimeoutMs, 20000);
        // The addresses are missing from this file, so the load does add lines to it, yet it must
        // not replace the unusable value with the default.
        EXPECT_EQ(StoredValue("/Online/ConnectTimeoutMs"), c.stored)
            << "a stored value is left alone";
    }
}

TEST_F(SettingsFileTest, StoredOnlineAddressesAreReadAndLeftAlone)
{
    // ContactEMail is present but empty, which counts as stored: it loads as an empty text and not
    // as the default. HomePageAddress is missing and is the one address to be filled in.
    WriteFile("[Online]\n"
              "TopScoreAddress = http://klub.example:8080/\n"
              "ContactEMail=\n");
    OnlineSettings online;
    Store().LoadOnlineSettings(online);
    EXPECT_EQ(online.strTopScoreAddress, "http://klub.example:8080/");
    EXPECT_EQ(online.strContactEMail, "");
    EXPECT_EQ(online.strHomePageAddress, OnlineSettings().strHomePageAddress);
    const std::string bytes = ReadBytes(File());
    // The spaces around the equals sign must still be there, so adding the missing address may not
    // rewrite the lines already present.
    EXPECT_NE(bytes.find("TopScoreAddress = http://klub.example:8080/\n"), std::string::npos);
    EXPECT_NE(bytes.find("ContactEMail=\n"), std::string::npos);
    EXPECT_EQ(StoredValue("/Online/HomePageAddress"), OnlineSettings().strHomePageAddress);

    // With all three there, the file is not touched again.
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(File().c_str(), &before), 0);
    OnlineSettings again;
    Store().LoadOnlineSettings(again);
    ASSERT_EQ(stat(File().c_str(), &after), 0);
    // The same inode means that the second load did not put a new file in the old one's place.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(again.strTopScoreAddress, "http://klub.example:8080/");
}

TEST(SettingsFilePath, FollowsXdgConfigHome)
{
    // This test runs without the fixture, so it has to save and restore the variable itself.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the text getenv returned. Later old serves
    // only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
    EXPECT_EQ(CSettingsFile::DefaultPath(), "/srv/cfg/glidex/glidex.conf");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    // Makes sure HOME is set, since building a std::string from a null getenv result below would
    // be undefined.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(CSettingsFile::DefaultPath(),
              std::string(std::getenv("HOME")) + "/.config/glidex/glidex.conf");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The play options: missing or out-of-range values keep their defaults (all
// off but the pause keys); saved options load back in another store.
TEST_F(SettingsFileTest, PlayOptionsLoadWithTheirDefaultsAndSaveBack)
{
    struct Case {
        const char* file;
        GameOptions expected;
    };
    // An option is taken only as 0 or 1. In the last case 2, -1 and "yes" are all refused, and
    // each option falls back to its own default, which for PauseKeys is true.
    const Case cases[] = {
        {"", {false, false, true}},
        {"[Options]\nTurnQueue=1\nCountdown=1\nPauseKeys=0\n", {true, true, false}},
        {"[Options]\nTurnQueue=2\nCountdown=-1\nPauseKeys=yes\n", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file);
        CSettingsFile store(File().string());
        GameOptions options;
        store.LoadOptions(options);
        EXPECT_EQ(options, c.expected);
    }
    // Starts from a file with no Options group, so the save has to add it and keep the speed line.
    WriteFile("SnakeSpeed=180\n");
    Store().SaveOptions({true, false, false});
    GameOptions loaded;
    CSettingsFile(File().string()).LoadOptions(loaded);
    EXPECT_EQ(loaded, (GameOptions{true, false, false}));
    EXPECT_EQ(StoredValue("/SnakeSpeed"), "180") << "the settings stay";
}

// The schemes' keys: saved keys load back in another store; a scheme whose
// line is missing or malformed keeps the keys it had; a place without keys
// is not written.
TEST_F(SettingsFileTest, SchemeKeysLoadBackAndAMalformedLineIsSkipped)
{
    // Value-initialized, so the places not filled below hold zeros, which count as no keys.
    KeyLayout saved{};
    saved[0] = {38, 40, 37, 39};
    saved[1] = {'w', 's', 'a', 0x11B};
    Store().SaveKeys(saved);
    // The place at index 1 is stored as Scheme2, with its keys as decimal codes: 'w' is 119, 's'
    // 115, 'a' 97, and 0x11B is 283.
    EXPECT_EQ(StoredValue("/Keys/Scheme2"), "119,115,97,283");
    EXPECT_EQ(StoredValue("/Keys/Scheme3"), "<none>") << "no keys, no line";
    KeyLayout loaded{};
    CSettingsFile(File().string()).LoadKeys(loaded);
    EXPECT_EQ(loaded, saved);

    // Scheme1 has too few keys, Scheme2 ends in a letter and Scheme4 holds a zero, which is no
    // key. Only Scheme5 is whole.
    WriteFile("[Keys]\nScheme1=1,2,3\nScheme2=1,2,3,x\nScheme4=0,1,2,3\nScheme5=9,8,7,6\n");
    KeyLayout kept{};
    // The places with malformed lines get keys beforehand, so that a line taken in part would
    // show: Scheme1=1,2,3 must not replace the first three keys and leave the fourth.
    kept[0] = {38, 40, 37, 39};
    kept[1] = {'d', 'c', 'x', 'v'};
    kept[3] = {'8', '5', '4', '6'};
    CSettingsFile(File().string()).LoadKeys(kept);
    EXPECT_EQ(kept[0], (SchemeKeys{38, 40, 37, 39})) << "three keys";
    EXPECT_EQ(kept[1], (SchemeKeys{'d', 'c', 'x', 'v'})) << "not a number";
    EXPECT_EQ(kept[3], (SchemeKeys{'8', '5', '4', '6'})) << "a zero";
    // Scheme5 is still read after the bad lines, into a place that had no keys before.
    EXPECT_EQ(kept[4], (SchemeKeys{9, 8, 7, 6}));
}

// The LAN search's address: an IPv4 address is taken, anything else keeps
// the one given.
TEST_F(SettingsFileTest, BroadcastAddressIsTakenOnlyAsAnIpv4Address)
{
    // Pairs of file content and expected address. A part above 255, a host name and any number of
    // parts but four are refused; 1.2.3 matters because some address parsers accept such short
    // forms.
    const std::pair<const char*, const char*> cases[] = {
        {"", "255.255.255.255"},
        {"[Network]\nBroadcastAddress=192.168.1.255\n", "192.168.1.255"},
        {"[Network]\nBroadcastAddress=127.0.0.1\n", "127.0.0.1"},
        {"[Network]\nBroadcastAddress=256.1.1.1\n", "255.255.255.255"},
        {"[Network]\nBroadcastAddress=example.com\n", "255.255.255.255"},
        {"[Network]\nBroadcastAddress=1.2.3\n", "255.255.255.255"},
        {"[Network]\nBroadcastAddress=1.2.3.4.5\n", "255.255.255.255"},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        WriteFile(file);
        // Set anew for each case, so that an address taken in one cannot pass for the kept one in
        // the next.
        std::string address = "255.255.255.255";
        CSettingsFile(File().string()).LoadBroadcastAddress(address);
        EXPECT_EQ(address, expected);
    }
}

// The window's placement: nothing stored is none; a stored one loads back;
// a size no screen could show is none.
TEST_F(SettingsFileTest, WindowPlacementLoadsBackAndAnImpossibleOneIsNone)
{
    WindowPlacement none;
    // With no file at all the placement has to stay invalid.
    Store().LoadPlacement(none);
    EXPECT_FALSE(none.bValid);

    // A negative coordinate is a valid place, as for a window partly off the screen, so it must
    // survive the round trip.
    const WindowPlacement saved{true, -40, 30, 900, 640, false, true};
    Store().SavePlacement(saved);
    WindowPlacement loaded;
    CSettingsFile(File().string()).LoadPlacement(loaded);
    EXPECT_EQ(loaded, saved);

    // The position 0, 0 is ordinary; the width of 0 is what makes this placement impossible.
    WriteFile("[Window]\nX=0\nY=0\nWidth=0\nHeight=480\n");
    WindowPlacement empty;
    CSettingsFile(File().string()).LoadPlacement(empty);
    EXPECT_FALSE(empty.bValid);
}
