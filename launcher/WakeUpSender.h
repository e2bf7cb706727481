// The wake-up datagram, sent from the launcher's own endpoint to the application's.
#pragma once
#include "LauncherLog.h"
#include "LauncherScreen.h"
#include "UdpEndpoint.h"

namespace launcher {

class WakeUpSender {
public:
    explicit WakeUpSender(LauncherLog& log) : log_(log) {}

    // "Send", and every wake-up of a hand-over, from the screen's endpoint.
    // Failures: a socket that cannot be opened raises UDPSockError, shown by the
    // default display. A datagram that cannot leave is not reported: it is lost
    // like one nobody receives, and the polls find out.
    void Send(LauncherScreen& screen);

private:
    LauncherLog& log_;
};

} // namespace launcher
