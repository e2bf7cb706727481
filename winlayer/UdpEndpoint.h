// A UDP endpoint over Winsock: one IPv4 datagram socket bound to LocalPort on the
// loopback address, sends to RemoteHost:RemotePort, arriving datagrams announced
// on the GUI thread through the owner window's message queue.
#pragma once
#include <functional>
#include <string>

#include "Form.h"
#include "Handles.h"

namespace win {

class UdpEndpoint {
public:
    using DataReceivedEvent =
        std::function<void(UdpEndpoint* sender, int numberBytes, const std::string& fromIP, int port)>;

    // notifyMessage: a WM_APP message of the owner form reserved for this endpoint.
    // It goes before its owner form (it is registered there).
    UdpEndpoint(TForm& owner, UINT notifyMessage);
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    std::string RemoteHost;
    int RemotePort = 0;
    DataReceivedEvent OnDataReceived;

    // Replaces the socket every time, also with the same port: close, open, bind,
    // register for receive notifications. Raises UDPSockError when the socket
    // layer cannot start or the socket cannot be opened; a failed bind is not
    // reported (the system then picks the source port of each send).
    void SetLocalPort(int port);

    // Sends the whole buffer as one datagram; the outcome is not reported.
    void SendStream(const std::string& bytes);

private:
    void OnNotify(WPARAM wParam, LPARAM lParam);

    UINT notifyMessage_;
    TForm::Registration notify_;
    bool started_ = false;
    win::Socket socket_;
};

} // namespace win
