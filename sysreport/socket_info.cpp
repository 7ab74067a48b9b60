/*
 * Gathers the Winsock data, host identity and adapter address as display texts. Refresh starts
 * Winsock, converts its record, runs QueryHost and then cleans up, so the host queries run while
 * Winsock is started. QueryHost in turn calls QueryMacAddress once per resolved address. The
 * results stay in the members until a later refresh overwrites them.
 */
#include "socket_info.h"

namespace {

const char kUnknown[] = "Unknown";

// "2.0" for a version word with 2 in its low byte and 0 in its high byte.
std::string VersionText(WORD version) {
    return std::to_string(LOBYTE(version)) + "." + std::to_string(HIBYTE(version));
}

std::string DottedAddress(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ".";
        text += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

} // namespace

SocketInfo::SocketInfo(uint8_t major, uint8_t minor, NetworkSource& network, SnmpAgent& agent)
    : network_(&network), agent_(&agent) {
    Refresh(major, minor);
}

void SocketInfo::Refresh(uint8_t major, uint8_t minor) {
    WinsockData data;
    if (!network_->Startup(MAKEWORD(major, minor), data)) {
        version_ = highestVersion_ = description_ = systemStatus_ = maxSockets_ = maxUdpDatagram_ = kUnknown;
        return;
    }
    version_ = VersionText(data.version);
    highestVersion_ = VersionText(data.highVersion);
    description_ = data.description;
    systemStatus_ = data.systemStatus;
    maxSockets_ = std::to_string(data.maxSockets);
    maxUdpDatagram_ = std::to_string(data.maxUdpDatagram);
    // Virtual, but during construction it reaches SocketInfo's own version even when a derived
    // class overrides it.
    QueryHost();
    network_->Cleanup();
}

void SocketInfo::QueryHost() {
    std::string user, host;
    std::vector<std::string> addresses;
    if (!network_->QueryUserName(user)) user.clear();
    if (network_->QueryHostName(host) && network_->ResolveHost(host, addresses)) {
        // Each pass overwrites the one before, so the host's last address is the one kept.
        for (const std::string& address : addresses) {
            ipAddress_ = DottedAddress(address);
            hostName_ = host;
            userName_ = user;
            QueryMacAddress();
        }
    }
    if (ipAddress_.empty()) ipAddress_ = kUnknown;
    if (hostName_.empty()) hostName_ = kUnknown;
}

void SocketInfo::QueryMacAddress() {
    // Started again for the walk and, like the agent, left to the program's end.
    WinsockData data;
    if (!network_->Startup(MAKEWORD(2, 0), data)) {
        network_->WriteError("This program requires Winsock 2.x!\n");
        return;
    }
    if (!agent_->Load()) return;
    // Needs a successful Load first, because it calls through the pointers found there.
    agent_->Init();
    macAddress_ = WalkAdapterAddress(*agent_);
}
