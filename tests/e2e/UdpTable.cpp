#include "UdpTable.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

namespace e2e {

std::vector<std::string> UdpAddressesOnPort(int port) {
    std::vector<std::string> addresses;
    ULONG size = 0;
    GetUdpTable(nullptr, &size, FALSE);
    std::vector<char> buffer(size + 4096);
    size = static_cast<ULONG>(buffer.size());
    auto* table = reinterpret_cast<MIB_UDPTABLE*>(buffer.data());
    if (GetUdpTable(table, &size, FALSE) != NO_ERROR) return {"(GetUdpTable failed)"};
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_UDPROW& row = table->table[i];
        if (ntohs(static_cast<u_short>(row.dwLocalPort)) != port) continue;
        in_addr address{};
        address.s_addr = row.dwLocalAddr;
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &address, text, sizeof text);
        addresses.push_back(text);
    }
    return addresses;
}

} // namespace e2e
