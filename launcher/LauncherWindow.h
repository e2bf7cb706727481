// The launcher window: what the run shows (its layout, the log box, the boxes,
// the wait's timer, the splash) and its input (the buttons, "close", close
// requests, the session's end), which it hands to the run. The run (LauncherRun)
// decides; what it does goes through the system the window is made with, which
// shows on this window for as long as it lives.
#pragma once
#include <memory>
#include <string>

#include "Form.h"
#include "LauncherRun.h"
#include "LauncherScreen.h"
#include "LauncherSystem.h"
#include "Memo.h"
#include "Picture.h"
#include "Timer.h"

namespace splash {
class SplashWindow;
}

namespace launcher {

class LauncherWindow : public win::TForm, public run::Display, public LauncherScreen {
public:
    // The run this window shows and hands its input to, on system, which shows on
    // this window until it goes. The window itself is made at its first need
    // (MakeWindow), after the launch on the usual road: the application must not
    // wait for the display, the theme and the controls.
    explicit LauncherWindow(LauncherSystem& system) : shownOn_(system, *this), run_(system, *this) {}

    // Makes the window, its controls and timer, once; true once made.
    // Failures: raises, the first time, when the window, its picture or its timer
    // cannot be made; later calls return false.
    bool MakeWindow();

    // What the run shows.
    void ClearLog() override;
    void Log(const std::string& line) override { ShowLine(line); }
    // Back in front of the window: the splash, then the boxes.
    void RestoreWindow() noexcept override;
    void MinimiseWindow() noexcept override;
    void ShowMessage(const std::string& text) override;
    void ShowKeepOpenWarning() override;
    void ShowError(const std::exception_ptr& error) noexcept override;
    void StartTimer() override;
    void StopTimer() noexcept override;
    void ShowSplash() override;
    void HideSplash() noexcept override;
    void CloseWindow() noexcept override;

    // What the system reaches.
    void ShowLine(const std::string& line) override;
    win::TForm::HandlerHold HoldInput() override { return win::TForm::HandlerHold(*this); }
    bool Closing() const override { return TForm::Closing(); }
    win::UdpEndpoint* WakeUpEndpoint() override;

private:
    void DoShow() override { run_.Shown(); }
    void Appeared() override;
    bool MakeWindowForShow() override { return MakeWindow(); }
    // The splash, when made, back above the launcher window and under the boxes.
    void SplashToFront();
    void WindowNotMade() override;
    void CloseRequest() override;
    void SessionEnding() override;
    void Paint(HDC dc) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;

    // Controls, in the order of the layout.
    win::TPicture background_;
    HWND closeLabel_ = nullptr;
    std::unique_ptr<win::TTimer> waitTimer_;
    std::unique_ptr<win::TMemo> log_;
    bool windowTried_ = false;
    bool windowMade_ = false;
    // Log lines written before the log box was made, each with its line end: the
    // box shows them once made.
    std::string earlyLines_;
    // Made at the first show; whether it is up is the run's to know.
    splash::SplashWindow* splash_ = nullptr;
    // Made with the first wake-up, registered on this window: it goes before it.
    std::unique_ptr<win::UdpEndpoint> wakeUpEndpoint_;
    // The system shows on this window until the run has gone.
    LauncherSystem::ShownOn shownOn_;
    // Declared last: its decisions reach every member above.
    run::LauncherRun run_;
};

} // namespace launcher
