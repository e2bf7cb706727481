// One run of the launcher, apart from the window: its five states (created,
// starting, waiting, kept open, ended), the start sequence, the tick rule, how
// the wait ends and how long the launch claim is held. Everything it does to the
// system goes through LauncherSystem, so that every road runs against a fake.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace run {

// The tick that brings the count above this ends the wait.
constexpr int kTickLimit = 100;

enum class Phase { Created, Starting, Waiting, KeptOpen, Ended };

// The runtime's registry key while it is open.
class RuntimeKey {
public:
    virtual ~RuntimeKey() = default;
    virtual std::vector<std::string> ValueNames() = 0;
    // Failures: raises the registry error for a value of another type (the start ends).
    virtual std::string ReadString(const std::string& name) = 0;
};

// What the searches of one run remember from one another.
struct SearchMemory {
    // Once a full wait has gone unanswered in this run, the toolkit's windows get
    // a single poll in every later search: other programs of the runtime must not
    // hold the application's hand-over once per window.
    bool quickGiveUp = false;
    // Windows that went unanswered after a full wait: never handed over again.
    std::vector<std::uintptr_t> barred;
};

struct LaunchOutcome {
    bool accepted = false;
    // What the user is told when the shell refused the launch.
    std::string failureText;
};

// The system as a run sees it: the registry, the window and its boxes, the
// desktop's windows, the claim, the artefacts and the launch.
class LauncherSystem {
public:
    virtual ~LauncherSystem() = default;

    // Null when neither runtime key opens.
    virtual std::unique_ptr<RuntimeKey> OpenRuntimeKey() = 0;
    virtual std::string LauncherDirectory() = 0;
    virtual bool MarkerFileExists() = 0;

    virtual void ClearLog() = 0;
    virtual void Log(const std::string& line) = 0;
    // The diagnosis file's "End:" line.
    virtual void EndLine(const std::string& line) = 0;

    virtual void RestoreWindow() = 0;
    virtual void MinimiseWindow() = 0;
    // The plain box (application's title, one OK button); returns once dismissed.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowKeepOpenWarning() = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    virtual void ShowSplash() = 0;
    virtual void HideSplash() = 0;
    virtual void CloseWindow() = 0;

    // One search for the application of javaHome; true when a window answered.
    // splashAfterASecond: a hand-over that has waited a second shows the splash.
    virtual bool Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                        SearchMemory& memory) = 0;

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
    explicit LauncherRun(LauncherSystem& system) : system_(system) {}

    // The window's first show: the start sequence, then the wait.
    // Failures: what the start sequence raises passes on after the claim is let
    // go; the launcher then stays open without its timer (kept open).
    void Shown();
    // A tick of the 500 ms timer.
    // Failures: what a search or a launch raises passes on; the next tick follows the rule.
    void Tick();
    // "start from registy": the start sequence again; the tick count and the timer stay.
    void StartClicked();
    // "Find windows": a verbose search.
    void ListWindowsClicked();
    // "close", a close request (window manager, another program), the session's end.
    void CloseClicked();
    void CloseRequested();
    void SessionEnding();

    Phase phase() const { return phase_; }
    int ticks() const { return ticks_; }
    const std::string& javaHome() const { return javaHome_; }

private:
    void Start();
    void Launch(const std::string& folder);
    bool Search(bool verbose);
    void HandedOver();
    void LetClaimGo();
    void NotStarted(const std::string& text);
    void ApplicationEnded(std::uint32_t exitCode);
    void EndWait(const std::string& how);
    void End(const char* line);

    LauncherSystem& system_;
    Phase phase_ = Phase::Created;
    std::string javaHome_;
    // The runtime of the launch the run waits for.
    std::string launchedHome_;
    int ticks_ = 0;
    // A search found the application and received its answer.
    bool handedOver_ = false;
    int handOverTick_ = 0;
    // This start neither found nor launched the application.
    bool nothingLaunched_ = false;
    // A process this launcher launched has neither answered nor ended.
    bool awaitingLaunch_ = false;
    bool claimHeld_ = false;
    // This start was refused the claim: each tick asks again after its search.
    bool claimRefused_ = false;
    bool splashShown_ = false;
    SearchMemory searchMemory_;
};

// An exit code as the user reads it: decimal, or 0x and eight hexadecimal digits
// from 0x80000000 on (a crash's 0xC0000005).
std::string ExitCodeText(std::uint32_t code);

} // namespace run
