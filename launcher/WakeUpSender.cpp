#include "WakeUpSender.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

namespace launcher {

void WakeUpSender::Send(LauncherScreen& screen) {
    win::UdpEndpoint* endpoint = screen.WakeUpEndpoint();
    if (!endpoint) return;
    endpoint->RemoteHost = endpoint::kHost;
    endpoint->RemotePort = endpoint::kApplicationPort;
    // Every wake-up binds the launcher's port afresh and sends the same datagram
    // twice, as the application's listener has always been spoken to: one may be lost.
    endpoint->SetLocalPort(endpoint::kLauncherPort);

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = texts::DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    endpoint->SendStream(text);
    endpoint->SendStream(text);
    log_.Line("Sending UDP :" + text);
}

} // namespace launcher
