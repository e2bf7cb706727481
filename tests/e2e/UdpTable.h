// The UDP sockets of this machine as the system lists them.
#pragma once
#include <string>
#include <vector>

namespace e2e {

// Local addresses of the UDP sockets bound to a port.
std::vector<std::string> UdpAddressesOnPort(int port);

} // namespace e2e
