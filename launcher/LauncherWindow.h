// The launcher window: its layout, and the system side of the launcher's run
// (LauncherRun decides; this window carries out on the timer, the boxes, the
// splash, the registry, the desktop and the shell). The pieces it calls live
// beside it: the system side of the start (StartSequence.cpp), the search
// (DesktopSearch), the wake-up (WakeUp.cpp), the artefacts and the splash.
#pragma once
#include <memory>
#include <string>

#include "Application.h"
#include "DesktopSearch.h"
#include "DiagnosisFile.h"
#include "Errors.h"
#include "Form.h"
#include "LaunchClaim.h"
#include "LauncherRun.h"
#include "Memo.h"
#include "Picture.h"
#include "Timer.h"
#include "UdpEndpoint.h"

class SplashWindow;

class LauncherWindow : public win::TForm,
                       private run::LauncherSystem,
                       private SearchHooks,
                       private win::ErrorObserver {
public:
    // The window itself is made at its first need (MakeWindow), after the launch on
    // the usual road: the application must not wait for the display, the theme and
    // the controls.
    LauncherWindow();
    ~LauncherWindow() override;

private:
    // "Send", and every wake-up of a hand-over.
    // Failures: a socket that cannot be opened raises UDPSockError, shown by the
    // default display. A datagram that cannot leave is not reported: it is lost
    // like one nobody receives, and the polls find out.
    void SendWakeUp() override;
    bool Ending() const override { return Closing(); }

    void DoShow() override;
    bool MakeWindowForShow() override { return MakeWindow(); }
    void WindowNotMade() override;
    // Every error the default display shows is kept in the diagnosis file too.
    void ErrorShown(const std::string& text, const std::string& place) override;
    // Makes the window, its controls, timer and endpoint, once; true once made.
    // Failures: raises, the first time, when the window, its picture or its timer
    // cannot be made; later calls return false.
    bool MakeWindow();
    void CloseRequest() override;
    void SessionEnding() override;
    void Paint(HDC dc) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;

    // The run's system side.
    // Failures: OpenRuntimeKey's key raises ERegistryException for a value of
    // another type; WriteArtefacts logs what it could not write or make and goes
    // on (the application is launched already), and raises for a desktop value of
    // another type; Launch returns the shell's refusal as text.
    std::unique_ptr<run::RuntimeKey> OpenRuntimeKey() override;
    std::string LauncherDirectory() override;
    bool MarkerFileExists() override;
    void ClearLog() override;
    void Log(const std::string& line) override;
    void EndLine(const std::string& line) override;
    void RestoreWindow() override;
    void MinimiseWindow() override;
    void ShowMessage(const std::string& text) override;
    void ShowKeepOpenWarning() override;
    void StartTimer() override;
    void StopTimer() override;
    void ShowSplash() override;
    void HideSplash() override;
    void CloseWindow() override;
    // Failures: only what a wake-up raises (SendWakeUp) ends it early.
    search::Outcome Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                           search::Memory& memory) override;
    bool RuntimeRunning(const std::string& javaHome) override;
    bool TakeClaim() override;
    void ReleaseClaim() override;
    void WriteArtefacts(const std::string& javaHome, const std::string& folder) override;
    run::LaunchOutcome Launch(const std::string& program, const std::string& params,
                              const std::string& folder) override;
    bool LaunchedProcessEnded(std::uint32_t& exitCode) override;
    void NotSaved(const char* link, const win::Exception& e);

    // Declared first: it records from the first log line to the last.
    DiagnosisFile diagnosis_;

    // Controls, in the order of the layout.
    win::TPicture background_;
    HWND closeLabel_ = nullptr;
    std::unique_ptr<win::TTimer> waitTimer_;
    std::unique_ptr<win::TMemo> log_;
    std::unique_ptr<win::UdpEndpoint> wakeUpEndpoint_;
    bool windowTried_ = false;
    bool windowMade_ = false;
    // Log lines written before the log box was made, each with its line end: the
    // box shows them once made.
    std::string earlyLines_;

    LaunchClaim launchClaim_;
    // The process of the last accepted launch, while the run waits for it.
    win::Handle launchedProcess_;
    SplashWindow* splash_ = nullptr;
    // Declared last: its decisions reach every member above.
    run::LauncherRun run_{*this};
};
