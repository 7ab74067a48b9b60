/*
 * Walks the interface table through an SNMP agent and returns the physical address of an Ethernet
 * adapter as text. WalkAdapterAddress asks for the type and address columns together and sends the
 * returned names back as the next request, until a query fails or a column ends. Later matches
 * overwrite earlier ones, and no match gives an empty text. Names are allocated and freed through
 * the agent, since it replaces them during a query.
 */
#include "snmp_walk.h"

#include <cstdio>
#include <cstring>

namespace {

UINT kIfNumberIds[] = {1, 3, 6, 1, 2, 1, 2, 1};
UINT kIfTypeIds[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
UINT kIfPhysAddressIds[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6};
const AsnObjectIdentifier kIfNumber = {8, kIfNumberIds};
const AsnObjectIdentifier kIfType = {10, kIfTypeIds};
const AsnObjectIdentifier kIfPhysAddress = {10, kIfPhysAddressIds};

const AsnInteger32 kEthernet = 6;
const UINT kAddressLength = 6;

// Reads up to six bytes, so the caller must have checked the length. 00 1A 2B 3C 4D 5E becomes
// "001a2b3c4d5e".
std::string FormatAddress(const BYTE* a) {
    static const BYTE kDialUp[] = {'D', 'E', 'S', 'T', 0};
    static const BYTE kNull[kAddressLength] = {};
    if (memcmp(a, kDialUp, sizeof kDialUp) == 0) return "DUN adapter";
    if (memcmp(a, kNull, sizeof kNull) == 0) return "NULL address";
    char text[16];
    snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

} // namespace

int CopyOid(SnmpAgent& agent, AsnObjectIdentifier& destination, const AsnObjectIdentifier& source) {
    // The destination is emptied first, without freeing what it held, so that FreeOid can be
    // called on it even after a failed copy.
    destination.idLength = 0;
    destination.ids = nullptr;
    if (source.idLength == 0) return 1;
    UINT* ids = static_cast<UINT*>(agent.Alloc(source.idLength * sizeof(UINT)));
    if (!ids) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return 0;
    }
    memcpy(ids, source.ids, source.idLength * sizeof(UINT));
    destination.ids = ids;
    destination.idLength = source.idLength;
    return 1;
}

void FreeOid(SnmpAgent& agent, AsnObjectIdentifier& oid) {
    if (oid.ids) agent.Free(oid.ids);
    oid.ids = nullptr;
    oid.idLength = 0;
}

int CompareOidPrefix(const AsnObjectIdentifier& a, const AsnObjectIdentifier& b, UINT n) {
    if (n > a.idLength) n = a.idLength;
    if (n > b.idLength) n = b.idLength;
    for (UINT i = 0; i < n; ++i)
        if (a.ids[i] != b.ids[i]) return int(a.ids[i] - b.ids[i]);
    return 0;
}

void FreeValue(SnmpAgent& agent, AsnAny& value) {
    switch (value.asnType) {
    case ASN_OCTETSTRING:
    case ASN_SEQUENCE:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
        // Only a stream marked dynamic is given back to the agent; any other is just dropped.
        if (value.asnValue.string.dynamic && value.asnValue.string.stream)
            agent.Free(value.asnValue.string.stream);
        value.asnValue.string.stream = nullptr;
        value.asnValue.string.length = 0;
        break;
    case ASN_OBJECTIDENTIFIER:
        FreeOid(agent, value.asnValue.object);
        break;
    }
    // With the null type a second call frees nothing, and the value is ready for the next request.
    value.asnType = ASN_NULL;
}

void FreeVarBind(SnmpAgent& agent, SnmpVarBind& binding) {
    FreeOid(agent, binding.name);
    FreeValue(agent, binding.value);
}

std::string WalkAdapterAddress(SnmpAgent& agent) {
    AsnInteger32 status = 0, index = 0;

    // The first query only starts the agent's view at the interface table.
    SnmpVarBind prime = {};
    prime.value.asnType = ASN_NULL;
    SnmpVarBindList primeList = {&prime, 1};
    if (CopyOid(agent, prime.name, kIfNumber)) agent.Query(kSnmpGetNext, primeList, status, index);
    // Runs even when the copy failed, as the name is then empty.
    FreeVarBind(agent, prime);

    SnmpVarBind row[2] = {};
    row[0].value.asnType = ASN_NULL;
    row[1].value.asnType = ASN_NULL;
    SnmpVarBindList rowList = {row, 2};
    std::string address;
    if (CopyOid(agent, row[0].name, kIfType) && CopyOid(agent, row[1].name, kIfPhysAddress)) {
        for (;;) {
            // The agent replaces the names itself; the values of the last row are ours to free.
            FreeValue(agent, row[0].value);
            FreeValue(agent, row[1].value);
            if (!agent.Query(kSnmpGetNext, rowList, status, index) || status != SNMP_ERRORSTATUS_NOERROR)
                break;
            if (CompareOidPrefix(row[0].name, kIfType, kIfType.idLength) != 0) break;
            // Other interface types are skipped, but the returned names still move the walk on to
            // the next row.
            if (row[0].value.asnValue.number != kEthernet) continue;
            if (CompareOidPrefix(row[1].name, kIfPhysAddress, kIfPhysAddress.idLength) != 0) break;
            const AsnAny& value = row[1].value;
            // Only an octet string of at least six bytes holds an address to read.
            if (value.asnType != ASN_OCTETSTRING || !value.asnValue.string.stream ||
                value.asnValue.string.length < kAddressLength)
                continue;
            address = FormatAddress(value.asnValue.string.stream);
        }
    }
    FreeVarBind(agent, row[0]);
    FreeVarBind(agent, row[1]);
    return address;
}
