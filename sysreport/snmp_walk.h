// The SNMP extension agent that answers the interface table, and the identifier and binding
// routines of the walk over it. The records are the platform's own (snmp.h), since the agent
// fills them.
#pragma once

#include <string>
#include <winsock2.h>
#include <snmp.h>

// The system's SNMP extension agent library.
class SnmpAgent {
public:
    virtual ~SnmpAgent() = default;
    // Loads the agent and finds its entry points; false when either is missing.
    virtual bool Load() = 0;
    // SnmpExtensionInit, with the current tick count as the time-zero reference.
    virtual bool Init() = 0;
    // SnmpExtensionQuery: replaces the names and values of the bindings by the answer.
    virtual bool Query(BYTE requestType, SnmpVarBindList& bindings, AsnInteger32& errorStatus,
                       AsnInteger32& errorIndex) = 0;
    // The allocator of the agent's contract: the agent frees the names it replaces with it and
    // allocates what it hands back with it, so every identifier the walk builds comes from it too.
    virtual void* Alloc(UINT bytes) = 0;
    virtual void Free(void* block) = 0;
};

SnmpAgent& SystemSnmpAgent();

enum SnmpRequest : BYTE { kSnmpGetNext = 0xA1 };

// Copies the sub-identifiers into memory of the agent's allocator; on allocation failure the
// thread's last error becomes 1 (invalid function) and the answer is 0, else 1.
int CopyOid(SnmpAgent& agent, AsnObjectIdentifier& destination, const AsnObjectIdentifier& source);
// Releases the sub-identifiers and leaves an identifier without any.
void FreeOid(SnmpAgent& agent, AsnObjectIdentifier& oid);
// 0 when the first n sub-identifiers agree (n limited to the shorter identifier), otherwise the
// difference a - b of the first pair that differs.
int CompareOidPrefix(const AsnObjectIdentifier& a, const AsnObjectIdentifier& b, UINT n);
// Frees the binding's value and leaves it NULL-typed.
void FreeValue(SnmpAgent& agent, AsnAny& value);
// Frees the binding's name and value.
void FreeVarBind(SnmpAgent& agent, SnmpVarBind& binding);

// The Ethernet adapter address of the agent's interface table: the last Ethernet row's six
// bytes in hexadecimal, "DUN adapter" or "NULL address"; empty when no row has an address.
std::string WalkAdapterAddress(SnmpAgent& agent);
