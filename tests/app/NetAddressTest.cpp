// Network game addresses as the player writes them.
#include "NetAddress.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct AddressCase {
    const char* text;
    bool valid;
    const char* host;
    int port;
};

// The case's text in test names, which must not change from run to run.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NetAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(NetAddressTest, ReadsHostAndPort)
{
    const AddressCase& c = GetParam();
    NetAddress address{"unchanged", 1};
    EXPECT_EQ(ParseNetAddress(c.text, 8736, address), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(address.strHost, c.host) << c.text;
        EXPECT_EQ(address.nPort, c.port) << c.text;
    } else {
        EXPECT_EQ(address.strHost, "unchanged") << "a refused text changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    NetAddress, NetAddressTest,
    testing::Values(AddressCase{"9000", true, "", 9000},
                    AddressCase{"127.0.0.1:9000", true, "127.0.0.1", 9000},
                    AddressCase{"hra.example:8736", true, "hra.example", 8736},
                    AddressCase{"hra.example", true, "hra.example", 8736},
                    AddressCase{"[::1]:9000", true, "::1", 9000},
                    AddressCase{"[fe80::1]", true, "fe80::1", 8736},
                    AddressCase{"::1", true, "::1", 8736}, AddressCase{":9000", true, "", 9000},
                    AddressCase{"0", false, "", 0}, AddressCase{"65536", false, "", 0},
                    AddressCase{"host:99999", false, "", 0}, AddressCase{"host:", false, "", 0},
                    AddressCase{"[::1", false, "", 0}, AddressCase{"[::1]x", false, "", 0},
                    AddressCase{"ho st:1", false, "", 0}, AddressCase{"", false, "", 0},
                    AddressCase{"a;rm -rf:1", false, "", 0}),
    [](const testing::TestParamInfo<AddressCase>& test) { return std::to_string(test.index); });

}  // namespace
