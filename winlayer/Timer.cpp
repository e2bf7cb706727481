#include "Timer.h"

#include "Errors.h"
#include "Form.h"

namespace vcl {

TTimer::TTimer(TForm& owner, UINT_PTR id, UINT interval) : owner_(owner), id_(id), interval_(interval) {
    owner_.RegisterTimer(this);
}

TTimer::~TTimer() {
    if (enabled_ && owner_.Handle()) KillTimer(owner_.Handle(), id_);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (enabled) {
        if (!SetTimer(owner_.Handle(), id_, interval_, nullptr)) throw EWin32Error("SetTimer", GetLastError());
    } else {
        KillTimer(owner_.Handle(), id_);
    }
    enabled_ = enabled;
}

} // namespace vcl
