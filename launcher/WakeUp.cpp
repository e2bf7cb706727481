// The wake-up datagram and the endpoint's receive handler.
#include "Unit1.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"
#include "WakeUpEndpoint.h"

void TForm1::Button3Click() {
    NMUDP1->RemoteHost = endpoint::kHost;
    NMUDP1->SetLocalPort(endpoint::kLauncherPort);
    NMUDP1->RemotePort = endpoint::kApplicationPort;

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text = DateTimeText(FromSystemTime(now), ThreadLocaleFormat()) + " " + "Calling Zentrova";
    NMUDP1->SendStream(text);
    NMUDP1->SendStream(text);
    Memo1->Add("Sending UDP :" + text);
}

void TForm1::NMUDP1DataReceived(vcl::TNMUDP*, int, const std::string&, int) {
    // Whatever arrives at the launcher's own port is dropped.
}
