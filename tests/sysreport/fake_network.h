// Fake Winsock and a fake SNMP agent. The agent answers GET-NEXT over a small interface table
// and hands out memory that ends right at a page that may not be read, so that a read past
// any name or value it hands back faults at once; it counts its live blocks and the frees of
// blocks that are not its own.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "socket_info.h"

// Each query copies its prepared field into the caller's variable only when it succeeds; on
// failure the variable keeps what it held, so the caller's own starting value shows through.
class FakeNetwork : public NetworkSource {
public:
    std::vector<bool> startupAnswers; // per call; calls beyond the list succeed
    WinsockData data;
    bool userAnswers = true, hostAnswers = true, resolves = true;
    std::string user = "operator", host = "studio7";
    std::vector<std::string> addresses = {std::string("\x0a\x00\x00\x05", 4)};
    std::vector<WORD> requested;
    int cleanups = 0;
    std::string errors;

    FakeNetwork() {
        data.version = 0x0002;
        data.highVersion = 0x0202;
        data.description = "WinSock 2.0";
        data.systemStatus = "Running";
        data.maxSockets = 32767;
        data.maxUdpDatagram = 65467;
    }
    bool Startup(WORD version, WinsockData& out) override {
        // The index is taken before the request is recorded, so the first call reads entry 0. With
        // {false, true} the first call is refused and the second succeeds; both versions end up in
        // `requested`.
        size_t call = requested.size();
        requested.push_back(version);
        if (call < startupAnswers.size() && !startupAnswers[call]) return false;
        out = data;
        return true;
    }
    void Cleanup() override { ++cleanups; }
    bool QueryUserName(std::string& name) override {
        if (userAnswers) name = user;
        return userAnswers;
    }
    bool QueryHostName(std::string& name) override {
        if (hostAnswers) name = host;
        return hostAnswers;
    }
    bool ResolveHost(const std::string& name, std::vector<std::string>& out) override {
        EXPECT_EQ(host, name);
        if (resolves) out = addresses;
        return resolves;
    }
    void WriteError(const char* text) override { errors += text; }
};

struct FakeInterface {
    // One row of the interface table. With an addressType other than ASN_OCTETSTRING the address
    // bytes are not sent; the answer then carries the number 0 under that type.
    AsnInteger32 type;
    std::vector<BYTE> address;
    BYTE addressType = ASN_OCTETSTRING;
};

// Every name and non-empty string the agent hands out is a block from Alloc that must come back
// through Free. LiveBlocks therefore shows what the caller still holds, and foreignFrees counts
// pointers that were not live blocks.
class FakeSnmpAgent : public SnmpAgent {
public:
    bool present = true;
    bool hasAddressColumn = true;
    int failingQuery = 0; // the query (1 = first) that fails; 0: none
    // Selects how failingQuery shows itself: false makes Query return FALSE, true makes it return
    // TRUE with a general error in errorStatus. The bindings stay untouched either way.
    bool failureAsErrorStatus = false;
    std::vector<FakeInterface> interfaces;
    int loads = 0, inits = 0, queries = 0, foreignFrees = 0;

    ~FakeSnmpAgent() override {
        for (auto& block : blocks_)
            VirtualFree(block.second, 0, MEM_RELEASE);
    }
    size_t LiveBlocks() const { return blocks_.size(); }

    bool Load() override {
        ++loads;
        return present;
    }
    bool Init() override {
        ++inits;
        return true;
    }
    bool Query(BYTE requestType, SnmpVarBindList& bindings, AsnInteger32& errorStatus,
               AsnInteger32& errorIndex) override {
        EXPECT_EQ(0xA1, requestType);
        ++queries;
        errorStatus = errorIndex = 0;
        if (queries == failingQuery) {
            if (!failureAsErrorStatus) return FALSE;
            errorStatus = SNMP_ERRORSTATUS_GENERR;
            return TRUE;
        }
        BuildTable();
        for (UINT i = 0; i < bindings.len; ++i) {
            SnmpVarBind& b = bindings.list[i];
            // The name is copied because its array is freed below, before the new name is written.
            // A null name of length 0 gives an empty vector, which sorts before everything, so the
            // walk starts at the first entry.
            std::vector<UINT> name(b.name.ids, b.name.ids + b.name.idLength);
            // GET-NEXT means the first name strictly greater in element order. A bare column
            // prefix sorts before its rows, so asking for column 3 gives column 3, row 1; asking
            // for the last row of column 6 gives column 8, row 1.
            auto next = table_.upper_bound(name);
            if (next == table_.end()) {
                errorStatus = SNMP_ERRORSTATUS_NOSUCHNAME;
                // SNMP counts bindings from 1. Bindings ahead of the failing one have already been
                // rewritten by this point.
                errorIndex = AsnInteger32(i + 1);
                return TRUE;
            }
            // The agent frees the name it replaces; the value is overwritten, as the caller
            // passes NULL values.
            if (b.name.ids) Free(b.name.ids);
            b.name.idLength = UINT(next->first.size());
            b.name.ids = static_cast<UINT*>(Alloc(b.name.idLength * sizeof(UINT)));
            memcpy(b.name.ids, next->first.data(), b.name.idLength * sizeof(UINT));
            EXPECT_EQ(ASN_NULL, b.value.asnType) << "a value from the last answer was left to the agent";
            SetValue(b.value, next->second);
        }
        return TRUE;
    }
    void* Alloc(UINT bytes) override {
        const SIZE_T page = 4096;
        // Rounds up to whole pages and adds one guard page. A name of 11 UINTs takes 44 bytes:
        // used is 4096 and the block starts at base + 4052, so its last byte touches the guard
        // page. Odd sizes give unaligned blocks.
        SIZE_T used = (bytes + page - 1) / page * page;
        BYTE* base =
            static_cast<BYTE*>(VirtualAlloc(nullptr, used + page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base + used, page, PAGE_NOACCESS, &old);
        BYTE* block = base + used - bytes;
        // Keyed by the pointer handed out, since VirtualFree with MEM_RELEASE accepts only the
        // base address of the reservation.
        blocks_[block] = base;
        return block;
    }
    void Free(void* block) override {
        auto it = blocks_.find(block);
        // A second free of the same block also lands here, because the first one erased its entry.
        if (it == blocks_.end()) {
            ++foreignFrees;
            return;
        }
        VirtualFree(it->second, 0, MEM_RELEASE);
        blocks_.erase(it);
    }

private:
    struct Entry {
        BYTE type;
        AsnInteger32 number;
        std::vector<BYTE> bytes;
    };
    void BuildTable() {
        table_.clear();
        const std::vector<UINT> entry = {1, 3, 6, 1, 2, 1, 2, 2, 1};
        auto column = [&](UINT c, UINT row) {
            std::vector<UINT> oid = entry;
            oid.push_back(c);
            oid.push_back(row);
            return oid;
        };
        // The interface count sits ahead of the table. The table is rebuilt for each query that
        // gets this far, so changes to `interfaces` between queries take effect.
        table_[{1, 3, 6, 1, 2, 1, 2, 1, 0}] = {ASN_INTEGER32, AsnInteger32(interfaces.size()), {}};
        for (UINT i = 0; i < interfaces.size(); ++i) {
            const FakeInterface& f = interfaces[i];
            table_[column(1, i + 1)] = {ASN_INTEGER32, AsnInteger32(i + 1), {}};
            table_[column(3, i + 1)] = {ASN_INTEGER32, f.type, {}};
            table_[column(4, i + 1)] = {ASN_INTEGER32, 1500, {}};
            if (hasAddressColumn) table_[column(6, i + 1)] = {f.addressType, 0, f.address};
            table_[column(8, i + 1)] = {ASN_INTEGER32, 1, {}};
        }
        // A name beyond the interface table: a walk that runs off the last column gets a valid
        // answer with a foreign prefix, not an error, and must notice the prefix itself.
        table_[{1, 3, 6, 1, 2, 1, 4, 1, 0}] = {ASN_INTEGER32, 2, {}};
    }
    void SetValue(AsnAny& value, const Entry& e) {
        value.asnType = e.type;
        if (e.type == ASN_OCTETSTRING) {
            value.asnValue.string.length = UINT(e.bytes.size());
            // An empty string gets a null stream and no block, so there is nothing for the caller
            // to free.
            value.asnValue.string.dynamic = !e.bytes.empty();
            value.asnValue.string.stream = nullptr;
            if (!e.bytes.empty()) {
                value.asnValue.string.stream = static_cast<BYTE*>(Alloc(UINT(e.bytes.size())));
                memcpy(value.asnValue.string.stream, e.bytes.data(), e.bytes.size());
            }
        } else {
            value.asnValue.number = e.number;
        }
    }
    // The map's lexicographic key order is what makes upper_bound a correct GET-NEXT.
    std::map<std::vector<UINT>, Entry> table_;
    std::map<void*, BYTE*> blocks_;
};
