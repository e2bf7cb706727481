// The wake-up datagram.
#include "LauncherWindow.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

void LauncherWindow::SendWakeUp() {
    // A wake-up is followed by a wait, during which the launcher must be there to
    // be closed; the endpoint reports through the window.
    if (!MakeWindow()) return;
    wakeUpEndpoint_->RemoteHost = endpoint::kHost;
    wakeUpEndpoint_->SetLocalPort(endpoint::kLauncherPort);
    wakeUpEndpoint_->RemotePort = endpoint::kApplicationPort;

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    wakeUpEndpoint_->SendStream(text);
    wakeUpEndpoint_->SendStream(text);
    Log("Sending UDP :" + text);
}
