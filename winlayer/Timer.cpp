#include "Timer.h"

#include "Application.h"
#include "Errors.h"
#include "Form.h"

namespace win {

TTimer::TTimer(TForm& owner, UINT_PTR id, UINT interval)
    : id_(id), interval_(interval), registration_(owner.RegisterTimer(*this)) {}

TTimer::~TTimer() {
    const TForm* owner = registration_.Form();
    if (enabled_ && owner && owner->Handle()) KillTimer(owner->Handle(), id_);
}

void TTimer::Tick() {
    if (ticking_ || !OnTimer) return;
    ticking_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};
    Guarded(OnTimer);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // A form that has gone has no window to time: it is as one without a handle.
    const HWND window = registration_.Form() ? registration_.Form()->Handle() : nullptr;
    if (enabled) {
        if (!SetTimer(window, id_, interval_, nullptr)) TESMIRO_RAISE(EWin32Error, "SetTimer", GetLastError());
    } else {
        KillTimer(window, id_);
    }
    enabled_ = enabled;
}

} // namespace win
