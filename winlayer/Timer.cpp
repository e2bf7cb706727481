#include "Timer.h"

#include "Application.h"
#include "Errors.h"
#include "Form.h"

namespace win {

TTimer::TTimer(TForm& owner, UINT_PTR id, UINT interval) : owner_(owner), id_(id), interval_(interval) {
    owner_.RegisterTimer(this);
}

TTimer::~TTimer() {
    if (enabled_ && owner_.Handle()) KillTimer(owner_.Handle(), id_);
    owner_.UnregisterTimer(this);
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
    if (enabled) {
        if (!SetTimer(owner_.Handle(), id_, interval_, nullptr)) TESMIRO_RAISE(EWin32Error, "SetTimer", GetLastError());
    } else {
        KillTimer(owner_.Handle(), id_);
    }
    enabled_ = enabled;
}

} // namespace win
