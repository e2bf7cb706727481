#include "WakeUpSender.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

namespace launcher {

namespace {
constexpr UINT kUdpNotify = WM_APP + 1;
} // namespace

void WakeUpSender::Send() {
    win::TForm* window = screen_.WakeUpWindow();
    if (!window) return;
    if (!endpoint_) {
        // Its socket (and Winsock) comes with the first wake-up: a launch sends none.
        // Whatever arrives at the launcher's own port is read and dropped: no handler.
        endpoint_ = std::make_unique<win::UdpEndpoint>(*window, kUdpNotify);
        endpoint_->RemoteHost = endpoint::kHost;
        endpoint_->RemotePort = endpoint::kApplicationPort;
    }
    // Every wake-up binds the launcher's port afresh and sends the same datagram
    // twice, as the application's listener has always been spoken to: one may be lost.
    endpoint_->SetLocalPort(endpoint::kLauncherPort);

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = texts::DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    endpoint_->SendStream(text);
    endpoint_->SendStream(text);
    log_.Line("Sending UDP :" + text);
}

} // namespace launcher
