// What the launcher's system reaches of its screen, and no more: the log box, a
// hold on the window's own handlers while a search pauses, whether the launcher is
// closing, and the window a wake-up's endpoint reports through. The splash is the
// run's display's (run::Display).
#pragma once
#include <string>

#include "Form.h"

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
    // The window a wake-up's endpoint reports through, made at its first need: a
    // wake-up is followed by a wait, during which the launcher must be there to be
    // closed. Null once it could not be made.
    // Failures: what making the window raises, the first time.
    virtual win::TForm* WakeUpWindow() = 0;

protected:
    ~LauncherScreen() = default;
};

} // namespace launcher
