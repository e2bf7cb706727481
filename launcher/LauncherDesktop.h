// The desktop as the launcher searches it: its wake-ups from the launcher's
// endpoint, its lines in the launcher's log, the splash on the display the run
// handed the search, and its end when the launcher closes.
#pragma once
#include <string>

#include "LauncherLog.h"
#include "LauncherRun.h"
#include "LauncherScreen.h"
#include "WakeUpSender.h"
#include "WindowsDesktop.h"

namespace launcher {

class LauncherDesktop final : public WindowsDesktop {
public:
    struct Parts {
        WakeUpSender& wakeUp;
        LauncherLog& log;
        LauncherScreen& screen;
        // The display the splash shows on once due; null: not due in this search.
        run::Display* splash;
    };
    LauncherDesktop(const std::string& javaHome, unsigned long launchedProcess, const Parts& parts)
        : WindowsDesktop(javaHome, launchedProcess), parts_(parts) {}

    void SendWakeUp() override { parts_.wakeUp.Send(parts_.screen); }
    void Log(const std::string& line) override { parts_.log.Line(line); }
    // Failures: a splash that cannot be made is logged, and the search goes on.
    bool ShowSplash() override;
    // The session's end arrives during a pause.
    bool Ending() override { return parts_.screen.Closing(); }

private:
    Parts parts_;
};

} // namespace launcher
