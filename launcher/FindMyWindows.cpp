// The search for the application's windows among all top-level windows, and the
// hand-over of each window found.
#include "Unit1.h"

#include "Globals.h"
#include "Kestrum.h"

#include <functional>

namespace {

constexpr const char* kSplashClass = "kardven.r3n.zentrova.util.SplashScreen";
constexpr int kTitleLimit = 80;
constexpr int kClassLimit = 100;
// Polls after the first one before a window counts as not answering.
constexpr int kMaxExtraPolls = 10;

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
};

std::vector<ListedWindow> ReadClasses(const std::vector<HWND>& list) {
    std::vector<ListedWindow> windows(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        windows[i].hwnd = list[i];
        // Cleared before the read: a window closed meanwhile has no class.
        windows[i].className[0] = '\0';
        GetClassNameA(list[i], windows[i].className, kClassLimit);
    }
    return windows;
}

// Walks the list once; windows whose class the pass wants and whose title is not empty are visited.
void Walk(const std::vector<ListedWindow>& windows, const std::function<bool(const std::string&)>& wanted,
          const std::function<void(HWND, const std::string&, const std::string&)>& visit) {
    for (const ListedWindow& w : windows) {
        const std::string className = w.className;
        if (!wanted(className)) continue;
        char title[kTitleLimit] = "";
        GetWindowTextA(w.hwnd, title, kTitleLimit);
        if (title[0] == '\0') continue;
        visit(w.hwnd, className, title);
    }
}

} // namespace

void TForm1::FindMyWindows(bool Verbose) {
    if (Verbose)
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

    const std::vector<ListedWindow> windows = ReadClasses(list);
    auto handOver = [this](const char* lineStart) {
        return [this, lineStart](HWND hwnd, const std::string& cls, const std::string& title) {
            if (!unanswered_.count(hwnd)) HandOver(hwnd, lineStart, cls, title);
        };
    };
    Walk(windows, [](const std::string& c) { return c == kSplashClass; }, handOver("Window : \""));
    Walk(windows, [](const std::string& c) { return c == kAwtFrameClass || c == kSunFrameClass; },
         handOver("xxxx Window : \""));
    Walk(windows, [](const std::string& c) { return c == kSunDialogClass; }, handOver("Window : \""));
    if (Verbose) {
        Walk(windows,
             [](const std::string& c) {
                 return c != kSplashClass && !IsJavaToolkitClass(c) &&
                        c != "SunAwtToolkit";
             },
             [this](HWND, const std::string& cls, const std::string& title) {
                 Memo1->Add("Window : \"" + cls + "\" \"" + title + "\"");
             });
    }
}

void TForm1::HandOver(HWND window, const char* lineStart, const std::string& className, const std::string& title) {
    Button3Click();
    Sleep(300);
    const int maxExtraPolls = quickGiveUp_ && IsJavaToolkitClass(className) ? 0 : kMaxExtraPolls;
    int extraPolls = 0;
    while (GetResponseState() == 0) {
        // Any Java program's frames carry these classes; one that never answers
        // must not hold the launcher forever.
        if (extraPolls == maxExtraPolls) {
            Memo1->Add("No Answer : \"" + className + "\" \"" + title + "\"");
            unanswered_.insert(window);
            quickGiveUp_ = true;
            return;
        }
        Button3Click();
        Sleep(1000);
        ++extraPolls;
    }
    AppFound = true;
    Memo1->Add(lineStart + className + "\" \"" + title + "\"");
    // The system may refuse to restore, raise or activate; that is not examined.
    ShowWindow(window, SW_SHOWNORMAL);
    BringWindowToTop(window);
    SetForegroundWindow(window);
}
