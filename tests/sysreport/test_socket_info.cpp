/*
 * Checks the texts that SocketInfo gathers about Winsock, the host, the user and the network
 * adapter, using a fake network and a fake SNMP agent. The constructor starts Winsock, resolves
 * the host name, and for each address found walks the agent for the adapter address, which starts
 * Winsock again. A failure at one step decides which later texts are filled, and the tests make
 * the steps fail one at a time. The recorded version requests and agent loads show how far the
 * sequence got.
 */
#include <gtest/gtest.h>
#include "fake_network.h"

namespace {

// A host with Winsock 2.2 and one Ethernet adapter.
class Sockets : public ::testing::Test {
protected:
    void SetUp() override { agent.interfaces = {{24, {}}, {6, {0x00, 0x0c, 0x29, 0x3a, 0x4b, 0x5c}}}; }
    // All ten texts are gathered in one value so that a test can state a complete expectation. The
    // order matters, since Of and the tables fill the members by position.
    struct Texts {
        std::string version, highest, description, status, maxSockets, ip, host, user, mac, udp;
    };
    static Texts Of(const SocketInfo& s) {
        return {s.GetVersion(),    s.GetHighestVersion(), s.GetDescription(), s.GetSystemStatus(),
                s.GetMaxSockets(), s.GetIpAddress(),      s.GetHostName(),    s.GetUserName(),
                s.GetMacAddress(), s.GetMaxUdpDatagram()};
    }
    static void ExpectTexts(const Texts& expected, const SocketInfo& s, const char* what) {
        Texts shown = Of(s);
        EXPECT_EQ(expected.version, shown.version) << what;
        EXPECT_EQ(expected.highest, shown.highest) << what;
        EXPECT_EQ(expected.description, shown.description) << what;
        EXPECT_EQ(expected.status, shown.status) << what;
        EXPECT_EQ(expected.maxSockets, shown.maxSockets) << what;
        EXPECT_EQ(expected.ip, shown.ip) << what;
        EXPECT_EQ(expected.host, shown.host) << what;
        EXPECT_EQ(expected.user, shown.user) << what;
        EXPECT_EQ(expected.mac, shown.mac) << what;
        EXPECT_EQ(expected.udp, shown.udp) << what;
    }
    FakeNetwork network;
    FakeSnmpAgent agent;
};

TEST_F(Sockets, ReportsWinsockHostAndAdapter) {
    SocketInfo sockets(2, 0, network, agent);
    ExpectTexts({"2.0", "2.2", "WinSock 2.0", "Running", "32767", "10.0.0.5", "studio7", "operator",
                 "000c293a4b5c", "65467"},
                sockets, "one address");
    // Requested version: major in the low byte; the walk starts Winsock 2.0 again.
    EXPECT_EQ((std::vector<WORD>{0x0002, 0x0002}), network.requested);
    EXPECT_EQ(1, network.cleanups);
    EXPECT_EQ(1, agent.inits);
    EXPECT_EQ("", network.errors);
}

TEST_F(Sockets, VersionTextsAreLowByteDotHighByte) {
    // The major version goes in the low byte of the request, so 1.1 is sent as 0x0101. The granted
    // and highest versions are set apart from it, which shows that both texts come from the answer
    // and not from the request.
    struct Case {
        uint8_t major, minor;
        WORD granted, highest;
        const char* version;
        const char* highestText;
    };
    const Case cases[] = {
        {2, 0, 0x0002, 0x0002, "2.0", "2.0"},
        {1, 1, 0x0101, 0x0202, "1.1", "2.2"},
        {2, 2, 0x0202, 0x0202, "2.2", "2.2"},
    };
    for (const Case& c : cases) {
        FakeNetwork net;
        net.data.version = c.granted;
        net.data.highVersion = c.highest;
        SocketInfo sockets(c.major, c.minor, net, agent);
        // The first request is the constructor's own. Later ones come from the adapter walk, which
        // asks for 2.0 whatever version was passed in.
        EXPECT_EQ(WORD(c.major | c.minor << 8), net.requested.front());
        EXPECT_EQ(c.version, sockets.GetVersion());
        EXPECT_EQ(c.highestText, sockets.GetHighestVersion());
    }
}

TEST_F(Sockets, TwoAddressesReportTheSecondAndWalkTwice) {
    network.addresses = {std::string("\xc0\xa8\x01\x02", 4), std::string("\x0a\x00\x00\xfe", 4)};
    SocketInfo sockets(2, 0, network, agent);
    EXPECT_EQ("10.0.0.254", sockets.GetIpAddress());
    EXPECT_EQ("000c293a4b5c", sockets.GetMacAddress());
    EXPECT_EQ(2, agent.loads);
    // One start by the constructor and one for the walk of each of the two addresses.
    EXPECT_EQ(3u, network.requested.size());
}

TEST_F(Sockets, FailureRows) {
    // startups lists the answers to successive Winsock starts; an empty list lets them succeed.
    // The other flags switch off one later step each.
    struct Case {
        const char* what;
        std::vector<bool> startups;
        bool user, host, resolves, agentPresent;
        Texts expected;
        const char* errors;
    };
    // If Winsock does not start, the Winsock texts read "Unknown" but the host, user and adapter
    // texts stay empty, since those steps are not reached. A missing or unresolved host name gives
    // "Unknown" for address and name and skips the user and the walk. A missing user name does not
    // stop the walk. Of these rows, only the refused start inside the walk writes an error text.
    const Case cases[] = {
        {"Winsock does not start",
         {false},
         true,
         true,
         true,
         true,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "", "", "", "", "Unknown"},
         ""},
        {"no host name",
         {},
         true,
         false,
         true,
         true,
         {"2.0", "2.2", "WinSock 2.0", "Running", "32767", "Unknown", "Unknown", "", "", "65467"},
         ""},
        {"host name not resolved",
         {},
         true,
         true,
         false,
         true,
         {"2.0", "2.2", "WinSock 2.0", "Running", "32767", "Unknown", "Unknown", "", "", "65467"},
         ""},
        {"no user name",
         {},
         false,
         true,
         true,
         true,
         {"2.0", "2.2", "WinSock 2.0", "Running", "32767", "10.0.0.5", "studio7", "", "000c293a4b5c",
          "65467"},
         ""},
        {"Winsock 2 does not start for the walk",
         {true, false},
         true,
         true,
         true,
         true,
         {"2.0", "2.2", "WinSock 2.0", "Running", "32767", "10.0.0.5", "studio7", "operator", "", "65467"},
         "This program requires Winsock 2.x!\n"},
        {"no SNMP agent",
         {},
         true,
         true,
         true,
         false,
         {"2.0", "2.2", "WinSock 2.0", "Running", "32767", "10.0.0.5", "studio7", "operator", "", "65467"},
         ""},
    };
    for (const Case& c : cases) {
        FakeNetwork net;
        net.startupAnswers = c.startups;
        net.userAnswers = c.user;
        net.hostAnswers = c.host;
        net.resolves = c.resolves;
        // The agent is shared by all rows, so its presence has to be set again for each one.
        agent.present = c.agentPresent;
        SocketInfo sockets(2, 0, net, agent);
        ExpectTexts(c.expected, sockets, c.what);
        EXPECT_EQ(c.errors, net.errors) << c.what;
    }
}

TEST_F(Sockets, AFailedWalkLeavesTheEarlierAddress) {
    network.addresses = {std::string("\xc0\xa8\x01\x02", 4), std::string("\x0a\x00\x00\xfe", 4)};
    // The answers go to the constructor, the first walk and the second walk in turn. The IP
    // address still moves on to the second entry, while the adapter address stays as the first
    // walk left it.
    network.startupAnswers = {true, true, false}; // the second walk cannot start Winsock
    SocketInfo sockets(2, 0, network, agent);
    EXPECT_EQ("10.0.0.254", sockets.GetIpAddress());
    EXPECT_EQ("000c293a4b5c", sockets.GetMacAddress());
    EXPECT_EQ("This program requires Winsock 2.x!\n", network.errors);
}

TEST_F(Sockets, NoEthernetRowEmptiesTheAddress) {
    SocketInfo sockets(2, 0, network, agent);
    ASSERT_EQ("000c293a4b5c", sockets.GetMacAddress());
    // A walk that completes without an Ethernet row clears the stored address, unlike a walk that
    // could not start, which leaves it as it was. Calling QueryMacAddress on the same object shows
    // this, since the address was filled before.
    agent.interfaces = {{24, {}}};
    sockets.QueryMacAddress();
    EXPECT_EQ("", sockets.GetMacAddress());
    EXPECT_EQ(0u, agent.LiveBlocks());
}

} // namespace
