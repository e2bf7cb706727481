#include "LauncherDesktop.h"

namespace launcher {

bool LauncherDesktop::ShowSplash() {
    if (!parts_.splash) return false;
    try {
        parts_.splash->ShowSplash();
        return true;
    } catch (...) {
        // The launch must not wait for a picture: the first tick tries again.
        parts_.log.CurrentError("showing the splash");
    }
    return false;
}

} // namespace launcher
