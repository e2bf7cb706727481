#include "UdpEndpoint.h"

#include "Errors.h"
#include "Form.h"

#include <ws2tcpip.h>

namespace win {

namespace {
constexpr int kMaxDatagram = 2048;

UDPSockError SockError(int code, SourcePlace place) {
    return UDPSockError("Unknown Error No. " + std::to_string(code), place);
}
} // namespace

UdpEndpoint::UdpEndpoint(TForm& owner, UINT notifyMessage)
    : notifyMessage_(notifyMessage), notify_(owner.OnMessage(notifyMessage, [this](WPARAM w, LPARAM l) { OnNotify(w, l); })) {}

UdpEndpoint::~UdpEndpoint() {
    socket_.reset();
    if (started_) WSACleanup();
}

void UdpEndpoint::SetLocalPort(int port) {
    socket_.reset();
    if (!started_) {
        WSADATA data;
        int status = WSAStartup(MAKEWORD(2, 2), &data);
        if (status != 0) TESMIRO_RAISE(SockError, status);
        started_ = true;
    }
    win::Socket s(::socket(AF_INET, SOCK_DGRAM, 0));
    if (!s) TESMIRO_RAISE(SockError, WSAGetLastError());
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Loopback only: the peer is on this machine, and nothing from the network
    // should reach the socket (nor raise a firewall prompt).
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = htons(static_cast<u_short>(port));
    // Another socket may hold the port: sends then leave from a loopback port the
    // system picks, bound here, never by the first send on every address. A
    // socket that cannot bind even so still sends: the wake-up is worth trying,
    // and a datagram that does not arrive shows in the polls anyway.
    if (bind(s.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        local.sin_port = 0;
        bind(s.get(), reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    // A form that has gone hears nothing: the datagrams are dropped unread.
    if (notify_.Form()) WSAAsyncSelect(s.get(), notify_.Form()->Handle(), notifyMessage_, FD_READ);
    socket_ = std::move(s);
}

void UdpEndpoint::SendStream(const std::string& bytes) {
    if (!socket_) return;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<u_short>(RemotePort));
    inet_pton(AF_INET, RemoteHost.c_str(), &remote.sin_addr);
    // The socket layer's verdict on a datagram is not examined.
    sendto(socket_.get(), bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&remote),
           sizeof remote);
}

void UdpEndpoint::OnNotify(WPARAM wParam, LPARAM lParam) {
    // Notifications for a socket already replaced are stale.
    if (!socket_ || static_cast<SOCKET>(wParam) != socket_.get()) return;
    if (WSAGETSELECTEVENT(lParam) != FD_READ) return;
    char buffer[kMaxDatagram];
    sockaddr_in from{};
    int fromLength = sizeof from;
    int n = recvfrom(socket_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) return; // nothing to report: a read error is dropped with its datagram
    char address[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
    if (OnDataReceived) OnDataReceived(this, n, address, ntohs(from.sin_port));
}

} // namespace win
