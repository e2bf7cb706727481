// The wake-up datagram.
#include "LauncherSystem.h"

#include "DateTimeText.h"
#include "LauncherWindow.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

namespace {
constexpr UINT kUdpNotify = WM_APP + 1;
} // namespace

void LauncherSystem::SendWakeUp() {
    // A wake-up is followed by a wait, during which the launcher must be there to
    // be closed; the endpoint reports through the window.
    if (!window_.MakeWindow()) return;
    if (!wakeUpEndpoint_) {
        // Its socket (and Winsock) comes with the first wake-up: a launch sends none.
        // Whatever arrives at the launcher's own port is read and dropped: no handler.
        wakeUpEndpoint_ = std::make_unique<win::UdpEndpoint>(window_, kUdpNotify);
        wakeUpEndpoint_->RemoteHost = endpoint::kHost;
        wakeUpEndpoint_->RemotePort = endpoint::kApplicationPort;
    }
    // Every wake-up binds the launcher's port afresh and sends the same datagram
    // twice, as the application's listener has always been spoken to: one may be lost.
    wakeUpEndpoint_->SetLocalPort(endpoint::kLauncherPort);

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = texts::DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    wakeUpEndpoint_->SendStream(text);
    wakeUpEndpoint_->SendStream(text);
    window_.Log("Sending UDP :" + text);
}
