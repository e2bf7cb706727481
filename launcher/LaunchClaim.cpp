#include "LaunchClaim.h"

namespace launcher {

bool LaunchClaim::Take() {
    if (held_) return true;
    if (!mutex_) {
        mutex_.reset(CreateMutexA(nullptr, FALSE, kName));
        if (!mutex_) return GetLastError() != ERROR_ACCESS_DENIED; // see the header
    }
    // The system lets go of a process's mutex when it ends, however it ends: a
    // killed launcher's claim comes back abandoned, which is as good as free.
    const DWORD state = WaitForSingleObject(mutex_.get(), 0);
    held_ = state == WAIT_OBJECT_0 || state == WAIT_ABANDONED;
    return held_;
}

void LaunchClaim::Release() {
    if (!held_) return;
    held_ = false;
    // Owned by this thread, so the release cannot fail in a way worth telling.
    ReleaseMutex(mutex_.get());
}

} // namespace launcher
