// A search over this desktop's top-level windows: reads the windows for the
// search's rules and carries out their hand-overs, waiting with the launcher's
// messages retrieved so that it never looks hung.
#pragma once
#include <string>

#include "LauncherRun.h"

// What the search asks of the launcher.
class SearchHooks {
public:
    virtual void SendWakeUp() = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void ShowSplash() = 0;

protected:
    ~SearchHooks() = default;
};

// Runs one search over the windows there are now, for the runtime in javaHome.
// Windows the run has barred are never handed over; those that go unanswered
// after a full wait are added, and from then on the run gives up quickly. With
// splashAfterASecond, a hand-over that has waited a second shows the splash.
// True when a window answered.
// Failures: raises nothing of its own; what a hook raises ends the search. A
// window closed meanwhile reads untitled and is passed by; what the system
// refuses (the foreground, a raise) is not examined.
bool SearchTheDesktop(const std::string& javaHome, bool verbose, bool splashAfterASecond, run::SearchMemory& memory,
                      SearchHooks& hooks);
