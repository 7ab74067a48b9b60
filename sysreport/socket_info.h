// The sockets member of the report: Winsock data and the machine's network identity.
// Not gathered yet: every text keeps its empty initial value.
#pragma once

#include <cstdint>
#include <string>

class SocketInfo {
public:
    SocketInfo(uint8_t /*major*/, uint8_t /*minor*/) {}
    virtual ~SocketInfo() = default;
    virtual std::string GetVersion() const { return ""; }
    virtual std::string GetHighestVersion() const { return ""; }
    virtual std::string GetDescription() const { return ""; }
    virtual std::string GetSystemStatus() const { return ""; }
    virtual std::string GetMaxSockets() const { return ""; }
    virtual std::string GetIpAddress() const { return ""; }
    virtual std::string GetHostName() const { return ""; }
    virtual std::string GetMaxUdpDatagram() const { return ""; }
    virtual std::string GetUserName() const { return ""; }
    virtual std::string GetMacAddress() const { return ""; }
    void Refresh(uint8_t, uint8_t) {}
};
