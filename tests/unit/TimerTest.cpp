// A failing tick shows its error box, and ticks dispatched while that box is open
// do not run: boxes never stack.
#include "Errors.h"
#include "Form.h"
#include "Timer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

constexpr UINT_PTR kTimerId = 7;
constexpr UINT kMarker = WM_APP + 40;

class TickForm : public win::TForm {
public:
    TickForm() { CreateHandle({"TesmiroTimerTest", "timer test", WS_POPUP, 0, 0, 0, 10, 10, 0}); }
};

BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> OpenBoxes() {
    std::vector<HWND> boxes;
    EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

struct Watch {
    HWND form;
    HANDLE markerHandled;
    size_t boxesAtMarker = 0;
};

// From another thread, as a user would see it: waits for the first box, queues two
// more ticks and a marker behind them, and counts the boxes once the marker has
// been handled; then closes every box.
DWORD WINAPI WatchBoxes(void* param) {
    auto* watch = static_cast<Watch*>(param);
    for (int i = 0; i < 1000 && OpenBoxes().empty(); ++i) Sleep(10);
    PostMessageA(watch->form, WM_TIMER, kTimerId, 0);
    PostMessageA(watch->form, WM_TIMER, kTimerId, 0);
    PostMessageA(watch->form, kMarker, 0, 0);
    WaitForSingleObject(watch->markerHandled, 10000);
    watch->boxesAtMarker = OpenBoxes().size();
    for (int i = 0; i < 1000; ++i) {
        std::vector<HWND> boxes = OpenBoxes();
        if (boxes.empty()) break;
        for (HWND box : boxes) PostMessageA(box, WM_COMMAND, IDOK, 0);
        Sleep(10);
    }
    return 0;
}

// Dispatches one tick on this thread while a watcher handles the boxes it opens.
size_t TickAndWatch(TickForm& form, HANDLE markerHandled) {
    Watch watch{form.Handle(), markerHandled};
    win::Handle watcher(CreateThread(nullptr, 0, WatchBoxes, &watch, 0, nullptr));
    PostMessageA(form.Handle(), WM_TIMER, kTimerId, 0);
    HANDLE waitOn = watcher.get();
    while (MsgWaitForMultipleObjects(1, &waitOn, FALSE, 20000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return watch.boxesAtMarker;
}

TEST(TimerTick, ATickDoesNotRunWhileABoxOpenedByATickIsOpen) {
    TickForm form;
    win::Handle markerHandled(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    const auto marker = form.OnMessage(kMarker, [&](WPARAM, LPARAM) { SetEvent(markerHandled.get()); });
    win::TTimer timer(form, kTimerId, 600000); // the test posts its ticks itself
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        TESMIRO_RAISE(win::Exception, "the socket layer refused a socket");
    };
    timer.SetEnabled(true);

    EXPECT_EQ(1u, TickAndWatch(form, markerHandled.get())) << "one box at a time";
    EXPECT_EQ(1, ticks) << "the ticks queued while the box was open did not run";
    // Once the box is closed, ticks run again.
    EXPECT_EQ(1u, TickAndWatch(form, markerHandled.get()));
    EXPECT_EQ(2, ticks);
    timer.SetEnabled(false);
}

} // namespace
