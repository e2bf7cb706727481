// The wake-up datagram, sent from the launcher's own endpoint to the application's.
#pragma once
#include <memory>

#include "LauncherLog.h"
#include "LauncherScreen.h"
#include "UdpEndpoint.h"

namespace launcher {

class WakeUpSender {
public:
    WakeUpSender(LauncherScreen& screen, LauncherLog& log) : screen_(screen), log_(log) {}

    // "Send", and every wake-up of a hand-over.
    // Failures: a socket that cannot be opened raises UDPSockError, shown by the
    // default display. A datagram that cannot leave is not reported: it is lost
    // like one nobody receives, and the polls find out.
    void Send();

private:
    LauncherScreen& screen_;
    LauncherLog& log_;
    // Made with the first wake-up: a launch sends none.
    std::unique_ptr<win::UdpEndpoint> endpoint_;
};

} // namespace launcher
