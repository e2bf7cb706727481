// The launcher window: its layout and its handlers, each one of the launcher's
// steps. The work they call lives beside it: the start sequence
// (StartSequence.cpp), the search (DesktopSearch, SearchRules), the wake-up
// (WakeUp.cpp), the artefacts and the splash.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "DiagnosisFile.h"
#include "Form.h"
#include "LaunchClaim.h"
#include "Memo.h"
#include "Picture.h"
#include "Timer.h"
#include "UdpEndpoint.h"

class SplashWindow;

class LauncherWindow : public win::TForm {
public:
    // Failures: raises when the window, its picture, its timer or its endpoint
    // cannot be made; the entry shows it and the program ends.
    LauncherWindow();
    ~LauncherWindow() override;

    // One search over the desktop's windows; the verbose one lists the other
    // windows too. In the start sequence's own search, a hand-over that has
    // waited a second shows the splash.
    // Failures: only what a wake-up raises (SendWakeUp) ends it early; the rest
    // is passed by (see SearchDesktop).
    void Search(bool verbose, bool splashWhileWaiting = false);
    // The runtime the searches look for; the start sequence reads it from the registry.
    void SetJavaHome(const std::string& javaHome) { javaHome_ = javaHome; }

private:
    // Handlers.
    void StartAndWait();        // first show
    void WaitTick();            // every 500 ms
    void CloseClicked();        // "close"
    void ListWindowsClicked();  // "Find windows"
    void StartClicked();        // "start from registy"
    // "Send", and every wake-up of a hand-over.
    // Failures: a socket that cannot be opened raises UDPSockError, shown by the
    // default display. A datagram that cannot leave is not reported: it is lost
    // like one nobody receives, and the polls find out.
    void SendWakeUp();

    // The start sequence: the runtime from the registry, a search for a running
    // application, then the artefacts and the launch.
    // Failures: a registry value of the wrong type raises ERegistryException,
    // shown by the default display. No runtime, an empty JavaHome and a refused
    // launch are each told in one box and one log line (ReportNotStarted). The
    // artefacts are logged and the start goes on.
    void Start();
    void WriteArtefacts(const std::string& folder);
    // Restores the window, shows the box, and logs the same text.
    void ReportNotStarted(const std::string& text);
    void ShowSplashOnce();
    // The wait is over: how it ended goes to the diagnosis file ("End: <how>, …"),
    // then the window closes, unless the marker file keeps it open with a warning.
    void EndWait(const char* how);

    void DoShow() override;
    void Paint(HDC dc) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;

    // Declared first: it records from the first log line to the last.
    DiagnosisFile diagnosis_;

    // Controls, in the order of the layout.
    win::TPicture background_;
    HWND closeLabel_ = nullptr;
    std::unique_ptr<win::TTimer> waitTimer_;
    std::unique_ptr<win::TMemo> log_;
    std::unique_ptr<win::UdpEndpoint> wakeUpEndpoint_;

    std::string javaHome_;
    int tickCount_ = 0;
    // Set by a search that found the application and received its answer.
    bool appFound_ = false;
    // The tick whose search handed the application over (0: the start sequence's).
    int handOverTick_ = 0;
    // Set by a start sequence that neither found the application nor launched it:
    // the next tick ends the wait, with no splash and no search.
    bool nothingLaunched_ = false;
    // Windows whose hand-over went unanswered; this process never hands them over again.
    std::vector<HWND> unanswered_;
    LaunchClaim launchClaim_;
    SplashWindow* splash_ = nullptr;
};
