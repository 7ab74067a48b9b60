// The sockets member of the report: the Winsock implementation's data, the machine's host name,
// IP address and user name, and the adapter address from the SNMP agent's interface table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "snmp_walk.h"

// What WSAStartup reports of the implementation.
struct WinsockData {
    WORD version = 0;
    WORD highVersion = 0;
    std::string description;
    std::string systemStatus;
    unsigned short maxSockets = 0;
    unsigned short maxUdpDatagram = 0;
};

// Winsock and the host's identity; the system's own answers through Win32.
class NetworkSource {
public:
    virtual ~NetworkSource() = default;
    // WSAStartup with the version's major number in the low byte.
    virtual bool Startup(WORD version, WinsockData& data) = 0;
    virtual void Cleanup() = 0;
    // GetUserNameA into a 128-byte buffer.
    virtual bool QueryUserName(std::string& name) = 0;
    // gethostname into a 128-byte buffer.
    virtual bool QueryHostName(std::string& name) = 0;
    // gethostbyname: the bytes of every address of the host, in order.
    virtual bool ResolveHost(const std::string& name, std::vector<std::string>& addresses) = 0;
    // A line on standard error.
    virtual void WriteError(const char* text) = 0;
};

NetworkSource& SystemNetworkSource();

class SocketInfo {
public:
    SocketInfo(uint8_t major, uint8_t minor, NetworkSource& network = SystemNetworkSource(),
               SnmpAgent& agent = SystemSnmpAgent());
    SocketInfo(const SocketInfo&) = default;
    virtual ~SocketInfo() = default;
    virtual std::string GetVersion() const { return version_; }
    virtual std::string GetHighestVersion() const { return highestVersion_; }
    virtual std::string GetDescription() const { return description_; }
    virtual std::string GetSystemStatus() const { return systemStatus_; }
    virtual std::string GetMaxSockets() const { return maxSockets_; }
    virtual std::string GetIpAddress() const { return ipAddress_; }
    virtual std::string GetHostName() const { return hostName_; }
    virtual std::string GetMaxUdpDatagram() const { return maxUdpDatagram_; }
    virtual std::string GetUserName() const { return userName_; }
    virtual std::string GetMacAddress() const { return macAddress_; }
    virtual SocketInfo& operator=(const SocketInfo&) = default;
    // User, host and IP texts; the adapter address once for each address of the host.
    virtual void QueryHost();
    // The adapter address text from the agent's interface table.
    virtual void QueryMacAddress();
    // Starts Winsock with the requested version, keeps its data, then queries the host.
    void Refresh(uint8_t major, uint8_t minor);

private:
    NetworkSource* network_;
    SnmpAgent* agent_;
    std::string version_, highestVersion_, description_, systemStatus_, maxSockets_, ipAddress_, hostName_,
        userName_, macAddress_, maxUdpDatagram_;
};
