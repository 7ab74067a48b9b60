/*
 * Checks the walk over an SNMP agent's interface table that finds the adapter address, along with
 * the helpers that copy, compare and free its identifiers and bindings. The walk sends a priming
 * query and then one query per row, keeping the address of the last suitable Ethernet row. Memory
 * is the common thread: the fake agent counts the blocks it hands out and the frees of blocks that
 * are not its own. Both counts must be zero after a walk, however it ended.
 */
#include <gtest/gtest.h>
#include "fake_network.h"

namespace {

const std::vector<BYTE> kCard = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const std::vector<BYTE> kSecondCard = {0x02, 0xfc, 0x00, 0x00, 0x00, 0x01};

// A fake interface is given as its type, its address bytes and, optionally, the value type of the
// address. An empty expected text means no address was found.
struct Case {
    const char* what;
    std::vector<FakeInterface> interfaces;
    const char* address;
};

// A row counts if its type is 6 and its address is an octet string of at least six bytes. A later
// row that does not count leaves the earlier find in place. The bytes 44 45 53 54 00 begin like
// the dial-up address but number only five, so that row is skipped before the special texts are
// considered.
const Case cases[] = {
    {"one Ethernet row", {{6, kCard}}, "001a2b3c4d5e"},
    {"loopback, then Ethernet", {{24, {}}, {6, kCard}}, "001a2b3c4d5e"},
    {"the last Ethernet row wins", {{6, kCard}, {6, kSecondCard}}, "02fc00000001"},
    {"a later row of another type does not", {{6, kCard}, {23, kSecondCard}}, "001a2b3c4d5e"},
    {"a short address is skipped", {{6, {0x01, 0x02, 0x03, 0x04}}}, ""},
    {"a short address, then a whole one", {{6, {0x01, 0x02, 0x03}}, {6, kCard}}, "001a2b3c4d5e"},
    {"a whole address, then a short one", {{6, kCard}, {6, {0x44, 0x45, 0x53, 0x54, 0x00}}}, "001a2b3c4d5e"},
    {"an empty address is skipped", {{6, {}}}, ""},
    {"an address that is no octet string is skipped", {{6, {}, ASN_NULL}}, ""},
    {"a longer address shows its first six bytes", {{6, {1, 2, 3, 4, 5, 6, 7, 8}}}, "010203040506"},
    {"dial-up adapter", {{6, {'D', 'E', 'S', 'T', 0, 0x09}}}, "DUN adapter"},
    {"all-zero address", {{6, {0, 0, 0, 0, 0, 0}}}, "NULL address"},
    {"no Ethernet row", {{24, {}}, {23, kCard}}, ""},
    {"no interfaces", {}, ""},
};

TEST(WalkAdapterAddress, FindsTheLastEthernetAddress) {
    for (const Case& c : cases) {
        // A new agent for each case starts its counters at zero, so a leaked block is charged to
        // the right row.
        FakeSnmpAgent agent;
        agent.interfaces = c.interfaces;
        EXPECT_EQ(c.address, WalkAdapterAddress(agent)) << c.what;
        EXPECT_EQ(0u, agent.LiveBlocks()) << c.what << ": blocks left unfreed";
        EXPECT_EQ(0, agent.foreignFrees) << c.what;
    }
}

TEST(WalkAdapterAddress, StopsWhereTheAgentStops) {
    // A failingQuery of 0 lets every query succeed. asErrorStatus chooses whether the failure
    // shows in the error status or in the result of the call; the walk must stop on either.
    struct Stop {
        const char* what;
        bool hasAddressColumn;
        int failingQuery;
        bool asErrorStatus;
        const char* address;
        int queries;
    };
    // Two Ethernet rows; query 1 primes the walk, queries 2 and 3 answer the rows.
    const Stop stops[] = {
        {"runs to the end of the type column", true, 0, false, "02fc00000001", 4},
        {"agent without the address column", false, 0, false, "", 2},
        {"query of the second row fails", true, 3, false, "001a2b3c4d5e", 3},
        {"query of the second row reports an error", true, 3, true, "001a2b3c4d5e", 3},
        {"priming query fails", true, 1, false, "02fc00000001", 4},
    };
    for (const Stop& s : stops) {
        FakeSnmpAgent agent;
        agent.interfaces = {{6, kCard}, {6, kSecondCard}};
        agent.hasAddressColumn = s.hasAddressColumn;
        agent.failingQuery = s.failingQuery;
        agent.failureAsErrorStatus = s.asErrorStatus;
        EXPECT_EQ(s.address, WalkAdapterAddress(agent)) << s.what;
        EXPECT_EQ(s.queries, agent.queries) << s.what;
        EXPECT_EQ(0u, agent.LiveBlocks()) << s.what;
        EXPECT_EQ(0, agent.foreignFrees) << s.what;
    }
}

TEST(CompareOidPrefix, ComparesTheLeadingSubidentifiers) {
    UINT a[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 7};
    UINT b[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 7};
    UINT shortB[] = {1, 3, 6, 1, 2};
    struct Case {
        AsnObjectIdentifier x, y;
        UINT n;
        int expected;
    };
    // The result is the difference of the first unequal pair, not just its sign: 3 against 6 gives
    // -3. The identifiers differ at the tenth position, so comparing nine finds them equal. A
    // count of 0 or an empty identifier also compares as equal, which is why the null pointer is
    // never read.
    const Case compares[] = {
        {{11, a}, {11, b}, 9, 0},       {{11, a}, {11, b}, 10, 3 - 6}, {{11, b}, {11, a}, 11, 6 - 3},
        {{11, a}, {5, shortB}, 10, 0}, // limited to the shorter identifier
        {{5, shortB}, {11, a}, 100, 0}, {{11, a}, {11, b}, 0, 0},      {{0, nullptr}, {11, b}, 10, 0},
    };
    for (const Case& c : compares)
        EXPECT_EQ(c.expected, CompareOidPrefix(c.x, c.y, c.n)) << c.n;
}

TEST(CopyOid, CopiesIntoTheAgentsMemoryAndFreeOidReleasesIt) {
    FakeSnmpAgent agent;
    UINT ids[] = {1, 3, 6, 1, 2, 1, 2, 1};
    AsnObjectIdentifier source = {8, ids}, copy = {};
    ASSERT_EQ(1, CopyOid(agent, copy, source));
    ASSERT_EQ(8u, copy.idLength);
    // A different pointer with equal contents shows that the subidentifiers were copied and not
    // shared, so freeing the copy leaves the source array alone.
    EXPECT_NE(ids, copy.ids);
    EXPECT_EQ(0, CompareOidPrefix(copy, source, 8));
    EXPECT_EQ(1u, agent.LiveBlocks());
    FreeOid(agent, copy);
    // FreeOid also resets the length and the pointer, so nothing refers to the released block.
    EXPECT_EQ(0u, copy.idLength);
    EXPECT_EQ(nullptr, copy.ids);
    EXPECT_EQ(0u, agent.LiveBlocks());
}

// An agent that cannot hand out memory.
class ExhaustedAgent : public FakeSnmpAgent {
public:
    void* Alloc(UINT) override { return nullptr; }
};

TEST(CopyOid, AllocationFailureSetsTheLastError) {
    ExhaustedAgent agent;
    UINT ids[] = {1, 3, 6};
    AsnObjectIdentifier source = {3, ids}, copy = {};
    // Cleared first, so that the error code found below can only come from CopyOid.
    SetLastError(0);
    EXPECT_EQ(0, CopyOid(agent, copy, source));
    EXPECT_EQ(DWORD(ERROR_INVALID_FUNCTION), GetLastError());
    EXPECT_EQ(0u, copy.idLength);
    // The walk needs identifiers of its own, so without memory it ends with an empty address and
    // must not try to free what it never got.
    EXPECT_EQ("", WalkAdapterAddress(agent));
    EXPECT_EQ(0, agent.foreignFrees);
}

TEST(FreeVarBind, FreesByValueType) {
    struct Case {
        BYTE type;
        bool dynamic;
        size_t liveAfter; // the name is freed in every case
    };
    // An octet string, sequence, IP address or opaque value is freed only if it is marked dynamic.
    // An object identifier is freed without such a mark, and an integer owns no memory.
    const Case frees[] = {
        {ASN_OCTETSTRING, true, 0},      {ASN_SEQUENCE, true, 0},     {ASN_IPADDRESS, true, 0},
        {ASN_OPAQUE, true, 0},           {ASN_OCTETSTRING, false, 1}, // not the agent's to free: stays
        {ASN_OBJECTIDENTIFIER, true, 0}, {ASN_INTEGER32, false, 0},
    };
    for (const Case& c : frees) {
        FakeSnmpAgent agent;
        UINT ids[] = {1, 3, 6};
        AsnObjectIdentifier oid = {3, ids};
        SnmpVarBind binding = {};
        CopyOid(agent, binding.name, oid);
        binding.value.asnType = c.type;
        void* kept = nullptr;
        if (c.type == ASN_OBJECTIDENTIFIER) {
            CopyOid(agent, binding.value.asnValue.object, oid);
        } else if (c.type != ASN_INTEGER32) {
            // The stream comes from the agent even when it is not marked dynamic, so that a stream
            // left unfreed shows up as one live block.
            binding.value.asnValue.string.stream = static_cast<BYTE*>(agent.Alloc(4));
            binding.value.asnValue.string.length = 4;
            binding.value.asnValue.string.dynamic = c.dynamic;
            kept = binding.value.asnValue.string.stream;
        } else {
            binding.value.asnValue.number = 6;
        }
        FreeVarBind(agent, binding);
        EXPECT_EQ(c.liveAfter, agent.LiveBlocks()) << int(c.type);
        EXPECT_EQ(ASN_NULL, binding.value.asnType) << int(c.type);
        EXPECT_EQ(0u, binding.name.idLength);
        // The stream that was rightly left alone is released through the pointer saved earlier,
        // because the binding has been reset by then.
        if (c.liveAfter) agent.Free(kept);
    }
}

} // namespace
