// A window timer on its owner form; ticks reach OnTimer only while enabled. It goes
// before its form: a form that goes first leaves it stopped and unregistered.
#pragma once
#include <functional>

#include <windows.h>

#include "Form.h"

namespace win {

class TTimer {
public:
    TTimer(TForm& owner, UINT_PTR id, UINT interval);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // Failures: raises EWin32Error when the system has no timer to give.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    UINT_PTR Id() const { return id_; }

    std::function<void()> OnTimer;

    // Runs OnTimer guarded, unless a tick of this timer is still running: a box
    // that a tick opens runs a nested message loop, and ticks dispatched there
    // would stack a new box every interval.
    void Tick();

private:
    UINT_PTR id_;
    UINT interval_;
    bool enabled_ = false;
    bool ticking_ = false;
    // Declared last: the id is set before it registers.
    TForm::Registration registration_;
};

} // namespace win
