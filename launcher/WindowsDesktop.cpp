#include "WindowsDesktop.h"

#include "Application.h"
#include "Kestrum.h"
#include "RuntimeProcesses.h"

#include <optional>

namespace launcher {

namespace {

constexpr int kTitleLimit = 80;
constexpr int kClassLimit = 100;

BOOL CALLBACK AddWindowToList(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

} // namespace

WindowsDesktop::WindowsDesktop(const std::string& javaHome, unsigned long launchedProcess) {
    // The windows EnumWindows lists, without asking for the desktop window: that
    // would load the display driver, which the launch does not wait for.
    EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), AddWindowToList, reinterpret_cast<LPARAM>(&windows_));

    // A window's class never changes while the window exists: each is read once.
    // Titles are read when a pass reaches the window. The runtime's files are looked
    // at only once a toolkit window asks for them: most desktops have none, and
    // the start's search comes before the launch.
    std::optional<RuntimeProcesses> runtime;
    listed_.resize(windows_.size());
    for (size_t i = 0; i < windows_.size(); ++i) {
        search::ListedWindow& w = listed_[i];
        // A window closed meanwhile has no class.
        char className[kClassLimit] = "";
        GetClassNameA(windows_[i], className, kClassLimit);
        w.id = reinterpret_cast<std::uintptr_t>(windows_[i]);
        w.className = className;
        if (search::IsJavaToolkitClass(w.className)) {
            if (!runtime) runtime.emplace(javaHome);
            w.application = runtime->Runs(windows_[i]);
        } else {
            w.application = true;
        }
        // Asked only of the windows a pass looks at: each question is a round trip.
        DWORD pid = 0;
        if (launchedProcess != 0 && search::HandedOverClassOf(w.className))
            GetWindowThreadProcessId(windows_[i], &pid);
        w.launched = pid != 0 && pid == launchedProcess;
    }
}

std::string WindowsDesktop::TitleNow(size_t window) {
    char title[kTitleLimit] = "";
    GetWindowTextA(windows_[window], title, kTitleLimit);
    return title;
}

void WindowsDesktop::BeginHandOver(size_t window) {
    // The application may then take the foreground once it answers, even if the
    // user has clicked elsewhere meanwhile. Refused, it only loses that.
    DWORD pid = 0;
    GetWindowThreadProcessId(windows_[window], &pid);
    if (pid) AllowSetForegroundWindow(pid);
}

void WindowsDesktop::Pause(unsigned ms) { win::Application().PauseUntil(GetTickCount() + ms); }

bool WindowsDesktop::Answered() { return GetResponseState() != 0; }

void WindowsDesktop::Raise(size_t window) {
    // A hidden window stays hidden. The calls are asynchronous, so a hung
    // application cannot hold the launcher; the system may refuse to restore,
    // raise or activate, and that is not examined.
    const HWND hwnd = windows_[window];
    if (!IsWindowVisible(hwnd)) return;
    if (IsIconic(hwnd)) ShowWindowAsync(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    SetForegroundWindow(hwnd);
}

void WindowsDesktop::PlaceBehind(size_t window, size_t front) {
    // Asynchronous as the raise: queued behind that window's own raise, it takes
    // effect after it. A hidden window stays hidden: no show flag.
    SetWindowPos(windows_[window], windows_[front], 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

} // namespace launcher
