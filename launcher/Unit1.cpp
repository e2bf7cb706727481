#include "Unit1.h"

#include "AboutF.h"
#include "Application.h"
#include "Dialogs.h"
#include "Dpi.h"
#include "Globals.h"
#include "LaunchTexts.h"
#include "ModuleFileName.h"
#include "WakeUpEndpoint.h"

namespace {
enum ControlId { kLabel1 = 101, kButton1, kButton2, kMemo1, kButton3 };
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kUdpNotify = WM_APP + 1;
constexpr int kTickLimit = 100;
} // namespace

TForm1::TForm1() {
    CreateHandle({"TForm1", "Please Wait....", WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
                  WS_EX_APPWINDOW, 8, 132, 602, 478, COLOR_BTNFACE + 1});

    // Designed as a 640x480 picture at 96 dpi; other displays get it scaled to match.
    Image1 = vcl::LoadJpegResource("BACKGROUND", vcl::Scale(640), vcl::Scale(480));
    Label1 = CreateChild("STATIC", "close", SS_CENTER | SS_NOTIFY, 0, 576, 0, 25, 13, kLabel1);
    Timer1 = std::make_unique<vcl::TTimer>(*this, kTimer1, 500);
    Button1 = CreateChild("BUTTON", "Find windows", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 72, 75, 25, kButton1);
    Button2 = CreateChild("BUTTON", "start from registy", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 8, 121, 25, kButton2);
    Memo1 = std::make_unique<vcl::TMemo>(
        CreateChild("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, 8, 200, 593, 273, kMemo1));
    Memo1->SetObserver([](void* diagnosis, const std::string& line) { static_cast<DiagnosisFile*>(diagnosis)->Line(line); },
                       &diagnosis_);
    Button3 = CreateChild("BUTTON", "Send", BS_PUSHBUTTON | WS_TABSTOP, 0, 308, 6, 75, 25, kButton3);

    OnClick(kLabel1, [this] { Label1Click(); });
    OnClick(kButton1, [this] { Button1Click(); });
    OnClick(kButton2, [this] { Button2Click(); });
    OnClick(kButton3, [this] { Button3Click(); });
    Timer1->OnTimer = [this] { Timer1Timer(); };

    NMUDP1 = std::make_unique<vcl::TNMUDP>(*this, kUdpNotify);
    NMUDP1->RemoteHost = endpoint::kHost;
    NMUDP1->RemotePort = endpoint::kApplicationPort;
    NMUDP1->SetLocalPort(endpoint::kLauncherPort);
    NMUDP1->OnDataReceived = [this](vcl::TNMUDP* sender, int bytes, const std::string& ip, int port) {
        NMUDP1DataReceived(sender, bytes, ip, port);
    };

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::DoShow() { FormShow(); }

void TForm1::Paint(HDC dc) {
    // The picture is larger than the client area and is clipped by it.
    Image1.Draw(dc, 0, 0);
}

HBRUSH TForm1::ControlColor(HDC dc, HWND control) {
    if (control != Label1) return nullptr;
    SetBkColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_CAPTIONTEXT);
}

void TForm1::FormCreate() { SplashShown = false; }

void TForm1::FormShow() {
    StartApp();
    TickCount = 0;
    if (!MarkerFileExists()) SetWindowState(vcl::TWindowState::wsMinimized);
    Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer() {
    ++TickCount;
    if (AppFound || TickCount > kTickLimit || nothingLaunched_) {
        const bool keepOpen = MarkerFileExists();
        char end[96];
        if (AppFound) wsprintfA(end, "End: handed over at tick %d, ", handOverTick_);
        else if (nothingLaunched_) lstrcpyA(end, "End: nothing launched, ");
        else wsprintfA(end, "End: tick %d, ", TickCount);
        lstrcatA(end, keepOpen ? "kept open with abc.txt" : "closed");
        diagnosis_.Line(end);
        if (keepOpen) {
            Timer1->SetEnabled(false);
            vcl::MessageDlgWarning(texts::kKeepOpenWarning);
        } else {
            Close();
        }
        return;
    }
    ShowSplashOnce();
    FindMyWindows(false);
}

void TForm1::ShowSplashOnce() {
    if (SplashShown) return;
    SplashBox = vcl::Application().CreateForm<TAboutBox>();
    SplashBox->ShowSplash();
    SplashShown = true;
}

void TForm1::Label1Click() {
    diagnosis_.Line("End: closed with \"close\"");
    Close();
}

void TForm1::Button1Click() { FindMyWindows(true); }

void TForm1::Button2Click() { StartApp(); }

bool MarkerFileExists() {
    DWORD attributes = GetFileAttributesA(texts::kMarkerFile);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LauncherDirectory() {
    const std::string path = vcl::ModuleFileName();
    std::string::size_type last = path.find_last_of("\\:");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}
