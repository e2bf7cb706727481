#include "LauncherWindow.h"

#include "Application.h"
#include "DesktopSearch.h"
#include "Dialogs.h"
#include "Dpi.h"
#include "LaunchTexts.h"
#include "LauncherFiles.h"
#include "SplashWindow.h"
#include "WakeUpEndpoint.h"

namespace {
enum ControlId { kCloseLabel = 101, kFindWindowsButton, kStartButton, kLog, kSendButton };
constexpr UINT_PTR kWaitTimer = 1;
constexpr UINT kUdpNotify = WM_APP + 1;
constexpr int kTickLimit = 100;
} // namespace

LauncherWindow::LauncherWindow() {
    CreateHandle({"TForm1", "Please Wait....", WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
                  WS_EX_APPWINDOW, 8, 132, 602, 478, COLOR_BTNFACE + 1});

    // Designed as a 640x480 picture at 96 dpi; other displays get it scaled to match.
    background_ = win::LoadJpegResource("BACKGROUND", win::Scale(640), win::Scale(480));
    closeLabel_ = CreateChild("STATIC", "close", SS_CENTER | SS_NOTIFY, 0, 576, 0, 25, 13, kCloseLabel);
    waitTimer_ = std::make_unique<win::TTimer>(*this, kWaitTimer, 500);
    CreateChild("BUTTON", "Find windows", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 72, 75, 25, kFindWindowsButton);
    CreateChild("BUTTON", "start from registy", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 8, 121, 25, kStartButton);
    log_ = std::make_unique<win::TMemo>(
        CreateChild("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, 8, 200, 593, 273, kLog));
    log_->SetObserver([](void* diagnosis, const std::string& line) { static_cast<DiagnosisFile*>(diagnosis)->Line(line); },
                      &diagnosis_);
    CreateChild("BUTTON", "Send", BS_PUSHBUTTON | WS_TABSTOP, 0, 308, 6, 75, 25, kSendButton);

    OnClick(kCloseLabel, [this] { CloseClicked(); });
    OnClick(kFindWindowsButton, [this] { ListWindowsClicked(); });
    OnClick(kStartButton, [this] { StartClicked(); });
    OnClick(kSendButton, [this] { SendWakeUp(); });
    waitTimer_->OnTimer = [this] { WaitTick(); };

    wakeUpEndpoint_ = std::make_unique<win::UdpEndpoint>(*this, kUdpNotify);
    wakeUpEndpoint_->RemoteHost = endpoint::kHost;
    wakeUpEndpoint_->RemotePort = endpoint::kApplicationPort;
    wakeUpEndpoint_->SetLocalPort(endpoint::kLauncherPort);
    // Whatever arrives at the launcher's own port is dropped.
    wakeUpEndpoint_->OnDataReceived = [](win::UdpEndpoint*, int, const std::string&, int) {};
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::DoShow() { StartAndWait(); }

void LauncherWindow::Paint(HDC dc) {
    // The picture is larger than the client area and is clipped by it.
    background_.Draw(dc, 0, 0);
}

HBRUSH LauncherWindow::ControlColor(HDC dc, HWND control) {
    if (control != closeLabel_) return nullptr;
    SetBkColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_CAPTIONTEXT);
}

void LauncherWindow::StartAndWait() {
    Start();
    tickCount_ = 0;
    if (!MarkerFileExists()) SetWindowState(win::TWindowState::wsMinimized);
    waitTimer_->SetEnabled(true);
}

void LauncherWindow::WaitTick() {
    ++tickCount_;
    char how[48];
    if (appFound_) {
        wsprintfA(how, "handed over at tick %d", handOverTick_);
        EndWait(how);
    } else if (nothingLaunched_) {
        EndWait("nothing launched");
    } else if (tickCount_ > kTickLimit) {
        wsprintfA(how, "tick %d", tickCount_);
        EndWait(how);
    } else {
        ShowSplashOnce();
        Search(false);
    }
}

void LauncherWindow::EndWait(const char* how) {
    const bool keepOpen = MarkerFileExists();
    diagnosis_.Line(std::string("End: ") + how + (keepOpen ? ", kept open with abc.txt" : ", closed"));
    if (keepOpen) {
        waitTimer_->SetEnabled(false);
        win::MessageDlgWarning(texts::kKeepOpenWarning);
    } else {
        Close();
    }
}

void LauncherWindow::Search(bool verbose, bool splashWhileWaiting) {
    // The pauses retrieve messages; the launcher's own handlers wait for the end.
    win::TForm::HandlerHold hold(*this);
    if (verbose)
        log_->Add("################################ Searching for windows ################################");
    struct Hooks final : SearchHooks {
        explicit Hooks(LauncherWindow& window) : window_(window) {}
        void SendWakeUp() override { window_.SendWakeUp(); }
        void Log(const std::string& line) override { window_.log_->Add(line); }
        void ShowSplash() override { window_.ShowSplashOnce(); }
        LauncherWindow& window_;
    } hooks(*this);
    hooks.splashDue = splashWhileWaiting && !splash_;
    if (SearchDesktop(javaHome_, verbose, unanswered_, hooks)) {
        appFound_ = true;
        handOverTick_ = tickCount_;
    }
}

void LauncherWindow::ShowSplashOnce() {
    if (splash_) return;
    splash_ = win::Application().CreateForm<SplashWindow>();
    splash_->ShowSplash();
}

void LauncherWindow::CloseClicked() {
    diagnosis_.Line("End: closed with \"close\"");
    Close();
}

void LauncherWindow::ListWindowsClicked() { Search(true); }

void LauncherWindow::StartClicked() { Start(); }
