// One run of the launcher, apart from the window: its phases, what it waits for,
// the start sequence, the tick rule, how the wait ends and how long the launch
// claim is held. What it shows goes through Display, what it does to the system
// through System, so that every road runs against fakes.
//
// Phase (where the run is) and Awaiting (what its wait is for):
//
//   phase      event                                  then
//   Created    shown                                  Starting: the start sequence
//   Starting   the start found the application        awaiting HandedOver
//              the start launched                     awaiting OwnLaunch (the claim held), splash up,
//                                                     then the artefacts
//              the start was refused the claim        awaiting OtherLaunch
//              the start launched nothing             awaiting NothingLaunched
//              the start ended                        Waiting, timer on (KeptOpen if it raised)
//   Waiting    tick, own launch ended with code 0     awaiting AnyWindow
//              tick, own launch ended otherwise       box, then the wait ends
//              tick, HandedOver or NothingLaunched    the wait ends
//              tick 101                               the wait ends
//              tick, OtherLaunch, claim now free,     awaiting OwnLaunch: launched
//                and no process of the runtime runs
//              a search found the application         awaiting HandedOver
//              "start from registy"                   as Starting (an own launch still awaited stays)
//   Waiting    the wait ends, no marker file          Ended: end line, window closed
//              the wait ends, marker file             KeptOpen: end line, timer off, warning
//   KeptOpen   "start from registy"                   a start; its launch lets the claim go at once
//   any        close, close request, session's end    Ended: end line, window closed
//
// Awaiting is Nothing in Created, KeptOpen and Ended: every end of a wait ends
// what it waited for. The claim is held exactly while the run awaits OwnLaunch,
// and released only in Settle(), after each change. Nothing is launched, written,
// logged or shown once the run has ended.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SearchRules.h"

namespace run {

// The tick that ends the wait: the 101st, after 100 that searched.
constexpr int kEndingTick = 101;
// The wait's timer: kEndingTick ticks of it make the launcher's 50-second wait.
constexpr unsigned kTickIntervalMs = 500;

enum class Phase { Created, Starting, Waiting, KeptOpen, Ended };

enum class Awaiting {
    // No wait: not started yet, kept open, or ended.
    Nothing,
    // The application this run launched: its answer, or its process's end. The claim is held.
    OwnLaunch,
    // Another launcher's application: each tick asks for the claim again after its search.
    OtherLaunch,
    // The application's windows, with no launch of this run to watch.
    AnyWindow,
    // This start neither found nor launched the application: the next tick ends the wait.
    NothingLaunched,
    // A search found the application and received its answer: the next tick ends the wait.
    HandedOver,
};

// The runtime's registry key while it is open.
class RuntimeKey {
public:
    virtual ~RuntimeKey() = default;
    virtual std::vector<std::string> ValueNames() = 0;
    // Failures: raises the registry error for a value of another type (the start ends).
    virtual std::string ReadString(const std::string& name) = 0;
};

struct LaunchOutcome {
    bool accepted = false;
    // What the user is told when the shell refused the launch.
    std::string failureText;
};

// What the run shows: the launcher window, its log box and boxes, its timer and
// the splash.
class Display {
public:
    virtual ~Display() = default;

    virtual void ClearLog() = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void RestoreWindow() = 0;
    virtual void MinimiseWindow() = 0;
    // The plain box (application's title, one OK button); returns once dismissed.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowKeepOpenWarning() = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // Failures: what the splash's construction raises passes on.
    virtual void ShowSplash() = 0;
    virtual void HideSplash() = 0;
    virtual void CloseWindow() = 0;
};

// What the run does to the system: the registry, the marker file, the diagnosis
// file, the desktop's windows, the claim, the artefacts and the launch.
class System {
public:
    virtual ~System() = default;

    // Null when neither runtime key opens.
    virtual std::unique_ptr<RuntimeKey> OpenRuntimeKey() = 0;
    virtual std::string LauncherDirectory() = 0;
    virtual bool MarkerFileExists() = 0;
    // The diagnosis file's "End:" line.
    virtual void EndLine(const std::string& line) = 0;

    // One search for the application of javaHome, with what the run's earlier
    // searches learned; its lines and the splash go to the run's display.
    // splashAfterASecond: a hand-over that has waited a second shows the splash.
    virtual search::Outcome Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                                   const search::Memory& memory) = 0;

    // Whether a process runs the runtime of javaHome (its javaw.exe or java.exe).
    virtual bool RuntimeRunning(const std::string& javaHome) = 0;
    // The claim both programs share on the application's start.
    virtual bool TakeClaim() = 0;
    virtual void ReleaseClaim() = 0;
    virtual void WriteArtefacts(const std::string& javaHome, const std::string& folder) = 0;
    virtual LaunchOutcome Launch(const std::string& program, const std::string& params, const std::string& folder) = 0;
    // True, with its exit code, once the process of the last accepted launch has ended.
    virtual bool LaunchedProcessEnded(std::uint32_t& exitCode) = 0;
};

class LauncherRun {
public:
    LauncherRun(System& system, Display& display) : system_(system), display_(display) {}

    // The window's first show: the start sequence, then the wait.
    // Failures: what the start sequence raises passes on after the claim is
    // released; the launcher then stays open without its timer (kept open).
    void Shown();
    // A tick of the timer.
    // Failures: what a search, the splash or a launch raises passes on; the next
    // tick follows the rule.
    void Tick();
    // "start from registy": the start sequence again; the tick count and the timer stay.
    // Failures: what the start sequence raises passes on, after the claim is released.
    void StartClicked();
    // "Find windows": a verbose search.
    void ListWindowsClicked();
    // "close", a close request (window manager, another program), the session's end.
    void CloseClicked();
    void CloseRequested();
    void SessionEnding();

    Phase phase() const { return phase_; }
    Awaiting awaiting() const { return awaiting_; }
    int ticks() const { return ticks_; }
    const std::string& javaHome() const { return javaHome_; }
    bool splashShown() const { return splashShown_; }

private:
    void Start();
    void StartSteps();
    void Launch(const std::string& folder, bool earlierLaunchAwaited);
    bool Search(bool verbose);
    // The splash with the launch, before the first tick: the user sees the start at once.
    void ShowSplashAtOnce();
    void NotStarted(const std::string& text);
    void ApplicationEnded(std::uint32_t exitCode);
    void EndWait(const std::string& how);
    void End(const char* line);
    void Become(Phase phase, Awaiting awaiting);
    void Await(Awaiting awaiting) { Become(phase_, awaiting); }
    // Releases the claim unless the run waits for its own launch.
    void Settle();
    bool Over() const { return phase_ == Phase::Ended; }

    System& system_;
    Display& display_;
    Phase phase_ = Phase::Created;
    Awaiting awaiting_ = Awaiting::Nothing;
    std::string javaHome_;
    // The runtime of the launch the run waits for (OwnLaunch).
    std::string launchedHome_;
    int ticks_ = 0;
    int handOverTick_ = 0;
    bool claimHeld_ = false;
    bool splashShown_ = false;
    search::Memory searchMemory_;
};

// An exit code as the user reads it: decimal, or 0x and eight hexadecimal digits
// from 0x80000000 on (a crash's 0xC0000005).
std::string ExitCodeText(std::uint32_t code);

} // namespace run
