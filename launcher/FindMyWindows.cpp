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

BOOL CALLBACK AddWindowToList(HWND hwnd, LPARAM) {
    WindowList->push_back(hwnd);
    return -1;
}

// Walks the list once, reading title and class afresh; untitled windows are skipped.
void Walk(const std::vector<HWND>& list,
          const std::function<void(HWND, const std::string&, const std::string&)>& visit) {
    for (HWND hwnd : list) {
        // Cleared before each read: a window closed meanwhile reads as untitled.
        char title[kTitleLimit] = "";
        char className[kClassLimit] = "";
        GetWindowTextA(hwnd, title, kTitleLimit);
        GetClassNameA(hwnd, className, kClassLimit);
        if (title[0] == '\0') continue;
        visit(hwnd, className, title);
    }
}

} // namespace

void TForm1::FindMyWindows(bool Verbose) {
    if (Verbose)
        Memo1->Add("################################ Searching for windows ################################");

    std::vector<HWND> list;
    WindowList = &list;
    struct ListRelease {
        ~ListRelease() { WindowList = nullptr; }
    } release;
    EnumWindows(AddWindowToList, 0);

    auto handOverIf = [this](auto matches, const char* lineStart) {
        return [this, matches, lineStart](HWND hwnd, const std::string& cls, const std::string& title) {
            if (matches(cls) && !unanswered_.count(hwnd)) HandOver(hwnd, lineStart, cls, title);
        };
    };
    Walk(list, handOverIf([](const std::string& c) { return c == kSplashClass; }, "Window : \""));
    Walk(list, handOverIf([](const std::string& c) { return c == "java.awt.Frame" || c == "SunAwtFrame"; },
                          "xxxx Window : \""));
    Walk(list, handOverIf([](const std::string& c) { return c == "SunAwtDialog"; }, "Window : \""));
    if (Verbose) {
        Walk(list, [this](HWND, const std::string& cls, const std::string& title) {
            if (cls != kSplashClass && cls != "SunAwtDialog" && cls != "java.awt.Frame" && cls != "SunAwtFrame" &&
                cls != "SunAwtToolkit")
                Memo1->Add("Window : \"" + cls + "\" \"" + title + "\"");
        });
    }
}

void TForm1::HandOver(HWND window, const char* lineStart, const std::string& className, const std::string& title) {
    Button3Click();
    Sleep(300);
    int extraPolls = 0;
    while (GetResponseState() == 0) {
        // Any Java program's frames carry these classes; one that never answers
        // must not hold the launcher forever.
        if (extraPolls == kMaxExtraPolls) {
            Memo1->Add("No Answer : \"" + className + "\" \"" + title + "\"");
            unanswered_.insert(window);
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
