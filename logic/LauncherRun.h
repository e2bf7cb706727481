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
//              the start ended                        Waiting, timer on
//              the start raised before a launch       KeptOpen (no timer, no splash)
//              the start raised after its launch      the error told, then Waiting as above
//              the timer cannot start                 the wait ends
//   Waiting    tick, own launch ended with code 0     awaiting AnyWindow (HandedOver if it had answered)
//              tick, own launch ended otherwise       box, then the wait ends
//              tick, HandedOver or NothingLaunched    the wait ends
//              tick 101                               the wait ends
//              tick, OtherLaunch, claim now free:     the runtime runs: the claim goes back, and the
//                                                     launcher waits alone, with its splash;
//                                                     else awaiting OwnLaunch: launched, a whole wait anew
//              a search found the application         awaiting HandedOver; awaiting OwnWindow instead
//                                                     when the run's own launch answered before any
//                                                     window of its process was handed over
//              tick, OwnWindow                        searches until its process's window is raised last
//              "start from registy"                   as Starting (an own launch still awaited stays)
//   Waiting    the wait ends, no marker file          Ended: end line, window closed
//              the wait ends, marker file             KeptOpen: end line, timer off, splash hidden, warning
//   KeptOpen   "start from registy"                   a start; its launch lets the claim go at once
//   any        close, close request, session's end    Ended: end line, window closed
//   any        the window cannot be made              Ended: end line; the window goes with exit code 1
//
// Awaiting is Nothing in Created, KeptOpen and Ended: every end of a wait ends
// what it waited for. The claim is held exactly while the run awaits its own
// launch (OwnLaunch, OwnWindow, and OwnLaunch from the claim's taking to a launch
// that does not happen): it is taken in ClaimOwnLaunch() and let go in Become()
// when that ends; the system's claim lets go of it when the process ends.
// Nothing is launched, sent, written, logged or shown once the run has ended.
#pragma once
#include <cstdint>
#include <exception>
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
    // The application answered before any window of the process this run launched
    // was handed over: each tick searches until one is, and raises it last. The
    // claim is held.
    OwnWindow,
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

    // Failures of every call here may pass on, except where noexcept says none.
    virtual void ClearLog() = 0;
    // A line in the log box; the system has put it into the diagnosis file (RecordLine).
    virtual void Log(const std::string& line) = 0;
    virtual void RestoreWindow() noexcept = 0;
    virtual void MinimiseWindow() noexcept = 0;
    // The plain box (application's title, one OK button); returns once dismissed.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowKeepOpenWarning() = 0;
    // The default exception display for an error the run caught: a box, and its
    // "Error:" line in the diagnosis file. A box the system cannot show is not reported.
    virtual void ShowError(const std::exception_ptr& error) noexcept = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() noexcept = 0;
    // Failures: what the splash's construction raises passes on.
    virtual void ShowSplash() = 0;
    virtual void HideSplash() noexcept = 0;
    virtual void CloseWindow() noexcept = 0;
};

// What the run does to the system: the registry, the marker file, the diagnosis
// file, the desktop's windows, the claim, the artefacts and the launch.
class System {
public:
    virtual ~System() = default;

    // Failures of every call here may pass on, except where noexcept says none.
    // Null when neither runtime key opens.
    virtual std::unique_ptr<RuntimeKey> OpenRuntimeKey() = 0;
    virtual std::string LauncherDirectory() = 0;
    // Anything that keeps it from finding the file counts as no marker file.
    virtual bool MarkerFileExists() noexcept = 0;
    // A line the run logs, into the diagnosis file before its log box has it
    // (Display::Log); a file that cannot be written is left out.
    virtual void RecordLine(const std::string& line) noexcept = 0;
    // The diagnosis file's "End:" line; a file that cannot be written is left out.
    virtual void EndLine(const std::string& line) noexcept = 0;
    // The first start is over: the diagnosis file is written from now on, if the
    // launch did not open it already (the launch must not wait for the file).
    virtual void OpenDiagnosisFile() noexcept = 0;
    // "Send": one wake-up.
    virtual void SendWakeUp() = 0;

    // One search for the application of javaHome, with what the run's earlier
    // searches learned.
    // splashDue: when not null, a hand-over that has waited kSplashDueAfterMs shows
    // the splash on it; the system keeps no display of its own.
    virtual search::Outcome Search(const std::string& javaHome, bool verbose, Display* splashDue,
                                   const search::Memory& memory) = 0;

    // Whether a process runs the runtime of javaHome (its javaw.exe or java.exe).
    virtual bool RuntimeRunning(const std::string& javaHome) noexcept = 0;
    // The claim both programs share on the application's start.
    virtual bool TakeClaim() noexcept = 0;
    virtual void ReleaseClaim() noexcept = 0;
    virtual void WriteArtefacts(const std::string& javaHome, const std::string& folder) = 0;
    virtual LaunchOutcome Launch(const std::string& program, const std::string& params, const std::string& folder) = 0;
    // True, with its exit code, once the process of the last accepted launch has ended.
    virtual bool LaunchedProcessEnded(std::uint32_t& exitCode) noexcept = 0;
};

class LauncherRun {
public:
    LauncherRun(System& system, Display& display) : system_(system), display_(display) {}

    // The window's first show: the start sequence, then the wait.
    // Failures: what the start sequence raises before a launch passes on after the
    // claim is released; the launcher then stays open without its timer (kept
    // open). What it raises once a launch was accepted is shown (ShowError), and
    // the wait goes on; so is a timer that cannot start, and the wait then ends.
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
    // "Send": a wake-up.
    void SendClicked();
    // "close", a close request (window manager, another program), the session's end.
    void CloseClicked();
    void CloseRequested();
    void SessionEnding();
    // The launcher window could not be made: the run ends, and the window goes
    // with its own exit code.
    void WindowNotMade();

    Phase phase() const { return phase_; }
    Awaiting awaiting() const { return awaiting_; }
    int ticks() const { return ticks_; }
    const std::string& javaHome() const { return javaHome_; }
    bool splashShown() const { return splashShown_; }

private:
    void Start();
    void StartSteps();
    void BeginWait();
    // Under the claim. unlaunched: what the run awaits when the launch does not
    // happen (the claim goes, unless an earlier launch is still awaited).
    // wholeWait: an accepted launch starts the tick count anew.
    // Failures: what passes on after the launch leaves it awaited.
    void Launch(const std::string& folder, Awaiting unlaunched, bool wholeWait);
    // Takes the claim and awaits a launch of its own; false when another launcher holds it.
    bool ClaimOwnLaunch();
    // A tick waiting for another launcher's application, once that launcher has let go.
    void AfterOtherLauncher();
    bool Search(bool verbose);
    // The splash with the launch, before the first tick: the user sees the start at once.
    void ShowSplashAtOnce();
    // Into the diagnosis file, then the log box.
    void Log(const std::string& line);
    void NotStarted(const std::string& text);
    void ApplicationEnded(std::uint32_t exitCode);
    void EndWait(const std::string& how);
    void End(const char* line);
    void Become(Phase phase, Awaiting awaiting) noexcept;
    void Await(Awaiting awaiting) noexcept { Become(phase_, awaiting); }
    bool AwaitsOwnLaunch() const { return awaiting_ == Awaiting::OwnLaunch || awaiting_ == Awaiting::OwnWindow; }
    bool Over() const { return phase_ == Phase::Ended; }
    bool Waits() const { return phase_ == Phase::Starting || phase_ == Phase::Waiting; }

    System& system_;
    Display& display_;
    Phase phase_ = Phase::Created;
    Awaiting awaiting_ = Awaiting::Nothing;
    std::string javaHome_;
    // The runtime of the launch the run waits for (OwnLaunch).
    std::string launchedHome_;
    int ticks_ = 0;
    int handOverTick_ = 0;
    // Whether the splash has been shown, by the run or its search: it shows once,
    // and never again after it is hidden.
    bool splashShown_ = false;
    // Waiting for another launcher's application after that launcher let go.
    bool waitsAlone_ = false;
    // A search found the application since the start sequence's own began (a tick
    // inside its box included).
    bool foundInThisStart_ = false;
    search::Memory searchMemory_;
};

// An exit code as the user reads it: decimal, or 0x and eight hexadecimal digits
// from 0x80000000 on (a crash's 0xC0000005).
std::string ExitCodeText(std::uint32_t code);

} // namespace run
