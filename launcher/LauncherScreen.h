// What the launcher's system reaches of its screen: the log box, a hold on the
// window's own handlers while a search pauses, whether the launcher is closing, and
// the endpoint a wake-up leaves from. The splash is shown through what the run hands
// a search (run::Display).
#pragma once
#include <string>

#include "Form.h"
#include "UdpEndpoint.h"

namespace launcher {

class LauncherScreen {
public:
    // A line in the log box; the diagnosis file has it already.
    virtual void ShowLine(const std::string& line) = 0;
    // Held while a search pauses: the pauses retrieve messages, and the window's
    // own handlers wait for the search's end.
    virtual win::TForm::HandlerHold HoldInput() = 0;
    // The launcher is closing: the session's end arrived during a pause.
    virtual bool Closing() const = 0;
    // The endpoint wake-ups leave from, owned with the window it reports through and
    // made with it at the first need: a wake-up is followed by a wait, during which
    // the launcher must be there to be closed. Null once the window could not be made.
    // Failures: what making the window raises, the first time.
    virtual win::UdpEndpoint* WakeUpEndpoint() = 0;

protected:
    ~LauncherScreen() = default;
};

} // namespace launcher
