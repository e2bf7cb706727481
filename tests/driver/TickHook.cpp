// Hooks a test sets in every GUI thread of the desktop. DropLauncherTicks takes the
// launcher window's own timer ticks out of its queue, so that a test alone decides
// how many ticks the launcher gets (ticks a test sends do not pass through the
// queue and still arrive). RefuseLauncherWindow makes the launcher window's creation
// fail.
#include <windows.h>

#include "Driver.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK DropLauncherTicks(int code, WPARAM removal, LPARAM message) {
    if (code == HC_ACTION) {
        auto* msg = reinterpret_cast<MSG*>(message);
        char windowClass[16] = "";
        if (msg->message == WM_TIMER && msg->hwnd && GetClassNameA(msg->hwnd, windowClass, sizeof windowClass) &&
            lstrcmpA(windowClass, driver::kLauncherClass) == 0)
            msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseLauncherWindow(int code, WPARAM window, LPARAM details) {
    char windowClass[16] = "";
    if (code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(window), windowClass, sizeof windowClass) &&
        lstrcmpA(windowClass, driver::kLauncherClass) == 0)
        return 1;
    return CallNextHookEx(nullptr, code, window, details);
}
