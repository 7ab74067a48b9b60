// Winsock, the host's identity and the SNMP extension agent, as the program runs them.
#include <cstdio>
#include <cstring>
#include "win32_util.h"
#include "socket_info.h"

namespace {

// A library of the system directory, never one found first on the search path. Handles below
// 32 are the old failure codes.
HMODULE LoadSystemLibrary(const char* file) {
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    // The result excludes the NUL on success and is the needed size when the buffer is too small,
    // so both failures end here. The sum counts the backslash: 19 characters for
    // C:\Windows\System32 plus 1 plus 12 for inetmib1.dll is 32, well below 260.
    if (n == 0 || n + 1 + strlen(file) >= MAX_PATH) return nullptr;
    std::string full = std::string(path, n) + "\\" + file;
    HMODULE module = LoadLibraryA(full.c_str());
    return reinterpret_cast<UINT_PTR>(module) < 32 ? nullptr : module;
}

const int kNameBuffer = 128;

class Win32NetworkSource : public NetworkSource {
public:
    bool Startup(WORD version, WinsockData& data) override {
        WSADATA wsa;
        memset(&wsa, 0, sizeof wsa);
        // WSAStartup returns its error code directly, with 0 for success. Winsock counts the
        // successful starts, and each needs its own Cleanup before the library really shuts down.
        if (WSAStartup(version, &wsa) != 0) return false;
        data.version = wsa.wVersion;
        data.highVersion = wsa.wHighVersion;
        data.description = BoundedText(wsa.szDescription, sizeof wsa.szDescription);
        data.systemStatus = BoundedText(wsa.szSystemStatus, sizeof wsa.szSystemStatus);
        data.maxSockets = wsa.iMaxSockets;
        data.maxUdpDatagram = wsa.iMaxUdpDg;
        return true;
    }
    void Cleanup() override { WSACleanup(); }
    bool QueryUserName(std::string& name) override {
        char buffer[kNameBuffer];
        // Capacity on entry, including the NUL; a name that does not fit makes the call fail and
        // leaves the caller's string as it was.
        DWORD size = sizeof buffer;
        if (!GetUserNameA(buffer, &size)) return false;
        name = BoundedText(buffer, sizeof buffer);
        return true;
    }
    bool QueryHostName(std::string& name) override {
        char buffer[kNameBuffer];
        if (gethostname(buffer, sizeof buffer) != 0) return false;
        name = BoundedText(buffer, sizeof buffer);
        return true;
    }
    bool ResolveHost(const std::string& name, std::vector<std::string>& addresses) override {
        // The record belongs to Winsock and may be overwritten by the thread's next call, so the
        // addresses are copied out at once and nothing is freed.
        hostent* host = gethostbyname(name.c_str());
        if (!host) return false;
        addresses.clear();
        for (char** entry = host->h_addr_list; entry && *entry; ++entry)
            addresses.push_back(std::string(*entry, host->h_length));
        return true;
    }
    void WriteError(const char* text) override {
        // fputs adds no line end, so the caller's text brings its own.
        fputs(text, stderr);
        fflush(stderr);
    }
};

class Win32SnmpAgent : public SnmpAgent {
public:
    bool Load() override {
        // The agent's allocator lives in the SNMP utility library that the agent itself uses.
        HMODULE utility = LoadSystemLibrary("snmpapi.dll");
        HMODULE agent = utility ? LoadSystemLibrary("inetmib1.dll") : nullptr;
        if (!agent) return false;
        init_ = Proc<InitFn>(agent, "SnmpExtensionInit");
        query_ = Proc<QueryFn>(agent, "SnmpExtensionQuery");
        alloc_ = Proc<AllocFn>(utility, "SnmpUtilMemAlloc");
        free_ = Proc<FreeFn>(utility, "SnmpUtilMemFree");
        // All four are needed; after false some pointers may be null, and the other methods call
        // them without checking.
        return init_ && query_ && alloc_ && free_;
    }
    bool Init() override {
        // The agent's two outputs, a trap event and the supported view, are received only because
        // the call demands them and are then dropped.
        HANDLE trapEvent = nullptr;
        AsnObjectIdentifier supportedView = {};
        return init_(GetTickCount(), &trapEvent, &supportedView) != FALSE;
    }
    bool Query(BYTE requestType, SnmpVarBindList& bindings, AsnInteger32& errorStatus,
               AsnInteger32& errorIndex) override {
        return query_(requestType, &bindings, &errorStatus, &errorIndex) != FALSE;
    }
    void* Alloc(UINT bytes) override { return alloc_(bytes); }
    void Free(void* block) override { free_(block); }

private:
    // WINAPI must match the exports: in a 32-bit build a wrong calling convention unbalances the
    // stack.
    typedef BOOL(WINAPI* InitFn)(DWORD, HANDLE*, AsnObjectIdentifier*);
    typedef BOOL(WINAPI* QueryFn)(BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);
    typedef LPVOID(WINAPI* AllocFn)(UINT);
    typedef VOID(WINAPI* FreeFn)(LPVOID);
    InitFn init_ = nullptr;
    QueryFn query_ = nullptr;
    AllocFn alloc_ = nullptr;
    FreeFn free_ = nullptr;
};

} // namespace

NetworkSource& SystemNetworkSource() {
    static Win32NetworkSource source;
    return source;
}

SnmpAgent& SystemSnmpAgent() {
    // One object for the whole program, so the entry points found by one Load serve every user of
    // the agent.
    static Win32SnmpAgent agent;
    return agent;
}
