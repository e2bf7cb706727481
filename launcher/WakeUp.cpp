// The wake-up datagram and the endpoint's receive handler.
#include "Unit1.h"

#include "DateTimeText.h"
#include "LocaleFormat.h"

void TForm1::Button3Click() {
    NMUDP1->RemoteHost = "127.0.0.1";
    NMUDP1->SetLocalPort(61001);
    NMUDP1->RemotePort = 61000;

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
