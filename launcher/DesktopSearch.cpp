#include "DesktopSearch.h"

#include "Application.h"
#include "Kestrum.h"
#include "RuntimeProcesses.h"
#include "SearchRules.h"

namespace {

constexpr int kTitleLimit = 80;
constexpr int kClassLimit = 100;

std::uintptr_t Id(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

BOOL CALLBACK AddWindowToList(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

class Desktop final : public search::SearchDesktop {
public:
    Desktop(const std::vector<HWND>& windows, SearchHooks& hooks) : windows_(windows), hooks_(hooks) {}

    std::string TitleNow(size_t window) override {
        char title[kTitleLimit] = "";
        GetWindowTextA(windows_[window], title, kTitleLimit);
        return title;
    }

    void BeginHandOver(size_t window) override {
        // The application may then take the foreground once it answers, even if
        // the user has clicked elsewhere meanwhile. Refused, it only loses that.
        DWORD pid = 0;
        GetWindowThreadProcessId(windows_[window], &pid);
        if (pid) AllowSetForegroundWindow(pid);
    }

    void SendWakeUp() override { hooks_.SendWakeUp(); }

    void Pause(unsigned ms) override { win::Application().PauseUntil(GetTickCount() + ms); }

    bool Answered() override { return GetResponseState() != 0; }

    void Raise(size_t window) override {
        // A hidden window stays hidden. The calls are asynchronous, so a hung
        // application cannot hold the launcher; the system may refuse to restore,
        // raise or activate, and that is not examined.
        const HWND hwnd = windows_[window];
        if (!IsWindowVisible(hwnd)) return;
        if (IsIconic(hwnd)) ShowWindowAsync(hwnd, SW_RESTORE);
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
        SetForegroundWindow(hwnd);
    }

    void Log(const std::string& line) override { hooks_.Log(line); }
    void ShowSplash() override { hooks_.ShowSplash(); }
    bool Ending() override { return hooks_.Ending(); }

private:
    const std::vector<HWND>& windows_;
    SearchHooks& hooks_;
};

} // namespace

search::Outcome SearchTheDesktop(const std::string& javaHome, unsigned long launchedProcess, bool verbose,
                                 bool splashAfterASecond, search::Memory& memory, SearchHooks& hooks) {
    std::vector<HWND> windows;
    // The windows EnumWindows lists, without asking for the desktop window: that
    // would load the display driver, which the launch does not wait for.
    EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), AddWindowToList, reinterpret_cast<LPARAM>(&windows));

    // A window's class never changes while the window exists: each is read once.
    // Titles are read when a pass reaches the window.
    RuntimeProcesses runtime(javaHome);
    std::vector<search::ListedWindow> listed(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        // A window closed meanwhile has no class.
        char className[kClassLimit] = "";
        GetClassNameA(windows[i], className, kClassLimit);
        listed[i].id = Id(windows[i]);
        listed[i].className = className;
        listed[i].application = !search::IsJavaToolkitClass(listed[i].className) || runtime.Runs(windows[i]);
        // Asked only of the windows a pass looks at: each question is a round trip.
        const bool handedOverIfAnswering = search::IsJavaToolkitClass(listed[i].className) ||
                                           listed[i].className == search::kSplashClass;
        DWORD pid = 0;
        if (launchedProcess != 0 && handedOverIfAnswering) GetWindowThreadProcessId(windows[i], &pid);
        listed[i].launched = pid != 0 && pid == launchedProcess;
    }

    Desktop desktop(windows, hooks);
    return search::Search(listed, verbose, desktop, memory, splashAfterASecond);
}
