// A search over this desktop's top-level windows: reads the windows for the
// search's rules and carries out their hand-overs, waiting with the launcher's
// messages retrieved so that it never looks hung.
#pragma once
#include <string>

#include "SearchRules.h"

// What the search asks of the launcher.
class SearchHooks {
public:
    virtual void SendWakeUp() = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void ShowSplash() = 0;
    // The launcher is closing (the session's end arrives during a pause).
    virtual bool Ending() const = 0;

protected:
    ~SearchHooks() = default;
};

// Runs one search over the windows there are now, for the runtime in javaHome,
// by the search's rules (SearchRules.h), which keep what the run's searches
// remember in memory. launchedProcess: the process this launcher launched, whose
// windows are raised last (0: none). With splashAfterASecond, a hand-over that
// has waited a second shows the splash.
// Failures: raises nothing of its own; what a hook raises ends the search. A
// window closed meanwhile reads untitled and is passed by; what the system
// refuses (the foreground, a raise) is not examined.
search::Outcome SearchTheDesktop(const std::string& javaHome, unsigned long launchedProcess, bool verbose,
                                 bool splashAfterASecond, search::Memory& memory, SearchHooks& hooks);
