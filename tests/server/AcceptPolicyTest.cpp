// The shares of connections and upload bodies by client address, on their
// own: an address's cap, the last quarter of the slots kept for addresses
// that hold few, and the upload slots in all and per address. (That the
// server asks the policy for every connection is ConnectionLimitTest's.)
#include "AcceptPolicy.h"

#include <gtest/gtest.h>

#include <netinet/in.h>

#include <arpa/inet.h>

#include <string>

namespace {

CHttpLimits SmallLimits()
{
    CHttpLimits limits;
    limits.nConnectionLimit = 20;  // the last 5 are kept for addresses holding fewer than 2
    limits.nConnectionsPerAddress = 8;
    limits.nFewConnections = 2;
    limits.nUploadsReading = 3;
    limits.nUploadsReadingPerAddress = 2;
    return limits;
}

void Open(CAcceptPolicy& policy, const std::string& address, int n)
{
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(policy.Admits(address)) << address << " connection " << i;
        policy.Opened(address);
    }
}

}  // namespace

TEST(AcceptPolicyTest, AnAddressIsCappedAndTheLastQuarterIsKeptForAddressesHoldingFew)
{
    CAcceptPolicy policy;
    policy.SetLimits(SmallLimits());
    Open(policy, "10.0.0.1", 8);
    EXPECT_FALSE(policy.Admits("10.0.0.1")) << "past its own cap";
    Open(policy, "10.0.0.2", 7);
    // 15 open: the rest is for addresses that hold fewer than 2.
    EXPECT_FALSE(policy.Admits("10.0.0.2"));
    EXPECT_TRUE(policy.Admits("10.0.0.3"));
    Open(policy, "10.0.0.3", 2);
    EXPECT_FALSE(policy.Admits("10.0.0.3")) << "holds 2 now";
    EXPECT_TRUE(policy.Admits("10.0.0.4"));

    // Closed connections give their shares back.
    policy.Closed("10.0.0.3");
    policy.Closed("10.0.0.3");
    EXPECT_FALSE(policy.Admits("10.0.0.2")) << "15 open";
    policy.Closed("10.0.0.1");
    EXPECT_TRUE(policy.Admits("10.0.0.2")) << "14 open";
    EXPECT_TRUE(policy.Admits("10.0.0.1")) << "below its cap again";
}

TEST(AcceptPolicyTest, UploadSlotsAreBoundedInAllAndPerAddressAndComeBack)
{
    CAcceptPolicy policy;
    policy.SetLimits(SmallLimits());
    EXPECT_TRUE(policy.TakeUploadSlot("10.0.0.1"));
    EXPECT_TRUE(policy.TakeUploadSlot("10.0.0.1"));
    EXPECT_FALSE(policy.TakeUploadSlot("10.0.0.1")) << "two per address";
    EXPECT_TRUE(policy.TakeUploadSlot("10.0.0.2"));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(policy.TakeUploadSlot("10.0.0.3")) << "three in all";

    policy.ReturnUploadSlot("10.0.0.2");
    EXPECT_TRUE(policy.TakeUploadSlot("10.0.0.3"));
    EXPECT_FALSE(policy.TakeUploadSlot("10.0.0.2")) << "three in all again";
    policy.ReturnUploadSlot("10.0.0.1");
    EXPECT_TRUE(policy.TakeUploadSlot("10.0.0.3")) << "its refused tries hold no slot";
}

TEST(AcceptPolicyTest, AddressesAreKeyedByTheirNumericText)
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "192.0.2.7", &v4.sin_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "2001:db8::7", &v6.sin6_addr);
    sockaddr other{};
    other.sa_family = AF_UNIX;

    EXPECT_EQ(AddressText(reinterpret_cast<const sockaddr*>(&v4)), "192.0.2.7");
    EXPECT_EQ(AddressText(reinterpret_cast<const sockaddr*>(&v6)), "2001:db8::7");
    EXPECT_EQ(AddressText(&other), "?");
    EXPECT_EQ(AddressText(nullptr), "?");
}
