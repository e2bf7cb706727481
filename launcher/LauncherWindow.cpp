#include "LauncherWindow.h"

#include "Application.h"
#include "Dialogs.h"
#include "Dpi.h"
#include "LaunchTexts.h"
#include "SplashWindow.h"

namespace launcher {

namespace {
enum ControlId { kCloseLabel = 101, kFindWindowsButton, kStartButton, kLog, kSendButton };
constexpr UINT_PTR kWaitTimer = 1;
// The wake-up endpoint's notifications: whatever arrives at the launcher's own port
// is read and dropped (no handler).
constexpr UINT kWakeUpNotify = WM_APP + 1;
} // namespace

bool LauncherWindow::MakeWindow() {
    if (windowTried_) return windowMade_;
    windowTried_ = true;
    CreateHandle({"TForm1", "Please Wait....", WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
                  WS_EX_APPWINDOW, 8, 132, 602, 478, COLOR_BTNFACE + 1});

    // Designed as a 640x480 picture at 96 dpi; other displays get it scaled to match.
    background_ = win::LoadJpegResource("BACKGROUND", win::Scale(640), win::Scale(480));
    closeLabel_ = CreateChild("STATIC", "close", SS_CENTER | SS_NOTIFY, 0, 576, 0, 25, 13, kCloseLabel);
    waitTimer_ = std::make_unique<win::TTimer>(*this, kWaitTimer, run::kTickIntervalMs);
    CreateChild("BUTTON", "Find windows", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 72, 75, 25, kFindWindowsButton);
    CreateChild("BUTTON", "start from registy", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 8, 121, 25, kStartButton);
    log_ = std::make_unique<win::TMemo>(
        CreateChild("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, 8, 200, 593, 273, kLog));
    // The diagnosis file has these already.
    if (!earlyLines_.empty()) log_->Add(earlyLines_.substr(0, earlyLines_.size() - 2));
    earlyLines_.clear();
    CreateChild("BUTTON", "Send", BS_PUSHBUTTON | WS_TABSTOP, 0, 308, 6, 75, 25, kSendButton);

    OnClick(kCloseLabel, [this] { run_.CloseClicked(); });
    OnClick(kFindWindowsButton, [this] { run_.ListWindowsClicked(); });
    OnClick(kStartButton, [this] { run_.StartClicked(); });
    OnClick(kSendButton, [this] { run_.SendClicked(); });
    waitTimer_->OnTimer = [this] { run_.Tick(); };
    windowMade_ = true;
    return true;
}

win::UdpEndpoint* LauncherWindow::WakeUpEndpoint() {
    if (!MakeWindow()) return nullptr;
    // Its socket (and Winsock) comes with the first wake-up: a launch sends none.
    if (!wakeUpEndpoint_) wakeUpEndpoint_ = std::make_unique<win::UdpEndpoint>(*this, kWakeUpNotify);
    return wakeUpEndpoint_.get();
}

void LauncherWindow::WindowNotMade() {
    run_.WindowNotMade();
    Close(win::kExitWindowNotMade);
}

// Under Wine a window that shows lands above the splash on the display, whatever
// the always-on-top band says; with the marker file it would hide the splash.
void LauncherWindow::Appeared() { SplashToFront(); }
void LauncherWindow::SplashToFront() {
    if (splash_) splash_->BringToFront();
}
void LauncherWindow::CloseRequest() { run_.CloseRequested(); }
void LauncherWindow::SessionEnding() { run_.SessionEnding(); }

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

void LauncherWindow::ClearLog() {
    if (log_)
        log_->Clear();
    else
        earlyLines_.clear();
}
void LauncherWindow::ShowLine(const std::string& line) {
    if (log_)
        log_->Add(line);
    else
        earlyLines_ += line + "\r\n";
}
void LauncherWindow::RestoreWindow() noexcept {
    SetWindowState(win::TWindowState::wsNormal);
    SplashToFront();
}
void LauncherWindow::MinimiseWindow() noexcept { SetWindowState(win::TWindowState::wsMinimized); }
// A box comes with the window: the user may close the launcher while it is open.
void LauncherWindow::ShowMessage(const std::string& text) {
    MakeWindow();
    win::ShowMessage(text);
}
void LauncherWindow::ShowKeepOpenWarning() {
    MakeWindow();
    win::MessageDlgWarning(texts::kKeepOpenWarning);
}
void LauncherWindow::StartTimer() {
    bool made = false;
    try {
        made = MakeWindow();
    } catch (...) {
        // Without its window the launcher has nothing to wait with: the error is
        // shown, and it ends as a launcher whose window could not be made.
        win::ShowCurrentException();
        WindowNotMade();
        return;
    }
    if (made) waitTimer_->SetEnabled(true);
}
void LauncherWindow::ShowError(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        win::ShowCurrentException();
    }
}
void LauncherWindow::StopTimer() noexcept {
    if (waitTimer_) waitTimer_->SetEnabled(false);
}
void LauncherWindow::CloseWindow() noexcept { Close(); }

void LauncherWindow::ShowSplash() {
    if (!splash_) splash_ = win::Application().CreateForm<splash::SplashWindow>();
    splash_->ShowSplash();
}

void LauncherWindow::HideSplash() noexcept {
    if (splash_) ShowWindow(splash_->Handle(), SW_HIDE);
}

} // namespace launcher
