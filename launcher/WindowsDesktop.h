// This desktop as a search sees it: its top-level windows read for the search's
// rules, their hand-overs carried out, and waits with the launcher's messages
// retrieved so that it never looks hung. What the launcher adds (its wake-up, its
// lines, its splash, its end) is left to the launcher's side of a search.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "SearchRules.h"

namespace launcher {

class WindowsDesktop : public search::SearchDesktop {
public:
    // Lists the windows there are now, for the runtime in javaHome. launchedProcess:
    // the process this launcher launched, whose windows are raised last (0: none).
    // Failures: raises nothing; a window closed meanwhile reads untitled and classless.
    WindowsDesktop(const std::string& javaHome, unsigned long launchedProcess);
    const std::vector<search::ListedWindow>& Windows() const { return listed_; }

    // Failures: what the system refuses (the foreground, a raise) is not examined.
    std::string TitleNow(size_t window) final;
    void BeginHandOver(size_t window) final;
    void Pause(unsigned ms) final;
    bool Answered() final;
    void Raise(size_t window) final;
    void PlaceBehind(size_t window, size_t front) final;

private:
    std::vector<HWND> windows_;
    std::vector<search::ListedWindow> listed_;
};

} // namespace launcher
