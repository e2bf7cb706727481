// The wake-up datagram.
#include "LauncherWindow.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

void LauncherWindow::SendWakeUp() {
    wakeUpEndpoint_->RemoteHost = endpoint::kHost;
    wakeUpEndpoint_->SetLocalPort(endpoint::kLauncherPort);
    wakeUpEndpoint_->RemotePort = endpoint::kApplicationPort;

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    wakeUpEndpoint_->SendStream(text);
    wakeUpEndpoint_->SendStream(text);
    log_->Add("Sending UDP :" + text);
}
