// The search for the application's windows among all top-level windows, and the
// hand-over of each window found.
#include "Unit1.h"

#include "Application.h"
#include "Globals.h"
#include "Kestrum.h"
#include "RuntimeProcesses.h"

#include <cstring>
#include <functional>

namespace {

constexpr const char* kSplashClass = "kardven.r3n.zentrova.util.SplashScreen";
constexpr int kTitleLimit = 80;
constexpr int kClassLimit = 100;
// Polls after the first one before a window counts as not answering.
constexpr int kMaxExtraPolls = 10;
constexpr DWORD kFirstPauseMs = 300;
constexpr DWORD kPollPauseMs = 1000;
// How long the start sequence's own search may wait with nothing on the screen.
constexpr DWORD kSplashAfterMs = 1000;

// The Java toolkit's own classes: any Java program's windows carry them.
constexpr const char* kAwtFrameClass = "java.awt.Frame";
constexpr const char* kSunFrameClass = "SunAwtFrame";
constexpr const char* kSunDialogClass = "SunAwtDialog";

bool IsJavaToolkitClass(const std::string& c) {
    return c == kAwtFrameClass || c == kSunFrameClass || c == kSunDialogClass;
}

BOOL CALLBACK AddWindowToList(HWND hwnd, LPARAM) {
    WindowList->push_back(hwnd);
    return -1;
}

// A window's class never changes while the window exists, so each class is read
// once per search; titles are read when a pass needs them. A window closed
// meanwhile reads as untitled and is skipped, as with fresh reads.
struct ListedWindow {
    HWND hwnd;
    char className[kClassLimit];
    // False for a toolkit window of another program.
    bool application;
};

std::vector<ListedWindow> ReadClasses(const std::vector<HWND>& list, RuntimeProcesses& runtime) {
    std::vector<ListedWindow> windows(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        windows[i].hwnd = list[i];
        // Cleared before the read: a window closed meanwhile has no class.
        windows[i].className[0] = '\0';
        GetClassNameA(list[i], windows[i].className, kClassLimit);
        windows[i].application = !IsJavaToolkitClass(windows[i].className) || runtime.Runs(list[i]);
    }
    return windows;
}

// Walks the list once; windows whose class the pass wants and whose title is not empty are visited.
void Walk(const std::vector<ListedWindow>& windows, const std::function<bool(const ListedWindow&)>& wanted,
          const std::function<void(HWND, const std::string&, const std::string&)>& visit) {
    for (const ListedWindow& w : windows) {
        if (!wanted(w)) continue;
        const std::string className = w.className;
        char title[kTitleLimit] = "";
        GetWindowTextA(w.hwnd, title, kTitleLimit);
        if (title[0] == '\0') continue;
        visit(w.hwnd, className, title);
    }
}

} // namespace

void TForm1::FindMyWindows(bool Verbose) { Search(Verbose, false); }

void TForm1::Search(bool verbose, bool splashWhileWaiting) {
    // The pauses retrieve messages; the launcher's own handlers wait for the end.
    vcl::TForm::HandlerHold hold(*this);
    if (verbose)
        Memo1->Add("################################ Searching for windows ################################");

    // Once one window of this search has gone unanswered, other Java programs are
    // likely open: their windows get one poll each so the launch is not held up.
    quickGiveUp_ = false;

    std::vector<HWND> list;
    WindowList = &list;
    struct ListRelease {
        ~ListRelease() { WindowList = nullptr; }
    } release;
    EnumWindows(AddWindowToList, 0);

    RuntimeProcesses runtime(JavaHome);
    const std::vector<ListedWindow> windows = ReadClasses(list, runtime);
    auto handOver = [this, splashWhileWaiting](const char* lineStart) {
        return [this, lineStart, splashWhileWaiting](HWND hwnd, const std::string& cls, const std::string& title) {
            if (!unanswered_.count(hwnd)) HandOver(hwnd, lineStart, cls, title, splashWhileWaiting);
        };
    };
    auto ofClass = [](const char* one, const char* other) {
        return [one, other](const ListedWindow& w) {
            return w.application && (std::strcmp(w.className, one) == 0 || (other && std::strcmp(w.className, other) == 0));
        };
    };
    Walk(windows, ofClass(kSplashClass, nullptr), handOver("Window : \""));
    Walk(windows, ofClass(kAwtFrameClass, kSunFrameClass), handOver("xxxx Window : \""));
    Walk(windows, ofClass(kSunDialogClass, nullptr), handOver("Window : \""));
    if (verbose) {
        Walk(windows,
             [](const ListedWindow& w) {
                 const std::string c = w.className;
                 if (IsJavaToolkitClass(c)) return !w.application;
                 return c != kSplashClass && c != "SunAwtToolkit";
             },
             [this](HWND, const std::string& cls, const std::string& title) {
                 Memo1->Add("Window : \"" + cls + "\" \"" + title + "\"");
             });
    }
}

void TForm1::HandOver(HWND window, const char* lineStart, const std::string& className, const std::string& title,
                      bool splashWhileWaiting) {
    const DWORD start = GetTickCount();
    bool splashDue = splashWhileWaiting && !SplashShown;
    auto pause = [&](DWORD ms) {
        const DWORD end = GetTickCount() + ms;
        if (splashDue && static_cast<LONG>(end - (start + kSplashAfterMs)) > 0) {
            vcl::Application().PauseUntil(start + kSplashAfterMs);
            splashDue = false;
            ShowSplashOnce();
        }
        vcl::Application().PauseUntil(end);
    };

    // The application may then take the foreground once it answers, even if the
    // user has clicked elsewhere meanwhile.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid) AllowSetForegroundWindow(pid);

    Button3Click();
    pause(kFirstPauseMs);
    const bool quick = quickGiveUp_ && IsJavaToolkitClass(className);
    const int maxExtraPolls = quick ? 0 : kMaxExtraPolls;
    int extraPolls = 0;
    while (GetResponseState() == 0) {
        // Any Java program's frames carry these classes; one that never answers
        // must not hold the launcher forever.
        if (extraPolls == maxExtraPolls) {
            Memo1->Add("No Answer : \"" + className + "\" \"" + title + "\"");
            // A single poll proves nothing: only a full wait bars the window.
            if (!quick) unanswered_.insert(window);
            quickGiveUp_ = true;
            return;
        }
        Button3Click();
        pause(kPollPauseMs);
        ++extraPolls;
    }
    AppFound = true;
    handOverTick_ = TickCount;
    Memo1->Add(lineStart + className + "\" \"" + title + "\"");
    // A hidden window stays hidden. The calls are asynchronous, so a hung
    // application cannot hold the launcher; the system may refuse to restore,
    // raise or activate, and that is not examined.
    if (!IsWindowVisible(window)) return;
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    SetForegroundWindow(window);
}
