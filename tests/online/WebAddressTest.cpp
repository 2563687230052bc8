// The addresses of the settings file as the game takes them: what is a valid
// table address or home page, what falls back to the default, and how an
// address with a user name and password is shown.
#include "WebAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
    std::string address;
    bool validBase;  // as the table's address, below which its paths go
    bool validPage;  // as the home page
};

TEST(WebAddressTest, ValidAddresses)
{
    const std::vector<AddressCase> cases = {
        {"http://127.0.0.1:8735/", true, true},
        {"https://klub.example", true, true},
        {"HTTP://klub.example/glidex/", true, true},
        {"http://[::1]:8735/", true, true},
        {"http://user:secret@klub.example/", true, true},
        {"http://klub.example/?lang=cs", false, true},  // a query would swallow the paths
        {"http://klub.example/#top", false, false},     // so would a fragment
        {"http://klub.example/a b", false, false},
        {"http://klub.example/\x01", false, false},
        {"http://", false, false},
        {"http://:8735/", false, false},
        {"http://user@/", false, false},
        {"http://[]/", false, false},
        {"ftp://klub.example/", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"klub.example", false, false},
        {"", false, false},
        {"http://" + std::string(3000, 'a') + "/", false, false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 40));
        EXPECT_EQ(IsValidWebAddress(c.address, false), c.validBase);
        EXPECT_EQ(IsValidWebAddress(c.address, true), c.validPage);
    }
}

TEST(WebAddressTest, UserInfoIsNotShown)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://user:secret@klub.example/glidex/", "http://klub.example/glidex/"},
        {"https://a@b@klub.example", "https://klub.example"},
        {"http://klub.example/mail@here", "http://klub.example/mail@here"},
        {"http://klub.example/?to=a@b", "http://klub.example/?to=a@b"},
        {"mailto:hraci@glidex.example", "mailto:hraci@glidex.example"},
        {"", ""},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(WithoutUserInfo(address), shown) << address;
}

TEST(WebAddressTest, InvalidSettingsFallBackToTheirDefaultsWithANote)
{
    const OnlineSettings defaults;
    OnlineSettings online;
    online.strTopScoreAddress = "http://klub.example/?x=1#y";
    online.strHomePageAddress = "javascript:alert(1)";
    online.strContactEMail = "hraci@klub.example?body=x";
    const std::vector<std::string> notes = ValidateOnlineSettings(online);
    EXPECT_EQ(online.strTopScoreAddress, defaults.strTopScoreAddress);
    EXPECT_EQ(online.strHomePageAddress, defaults.strHomePageAddress);
    EXPECT_EQ(online.strContactEMail, defaults.strContactEMail);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("TopScoreAddress"), std::string::npos);

    OnlineSettings club;
    club.strTopScoreAddress = "https://klub.example/glidex";
    club.strHomePageAddress = "https://klub.example/?lang=cs";
    club.strContactEMail = "hraci@klub.example";
    const OnlineSettings before = club;
    EXPECT_TRUE(ValidateOnlineSettings(club).empty());
    EXPECT_EQ(club.strTopScoreAddress, before.strTopScoreAddress);
    EXPECT_EQ(club.strHomePageAddress, before.strHomePageAddress);
}

}  // namespace
