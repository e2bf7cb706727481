// The search on this desktop, against windows the test makes on its own thread:
// a toolkit window counts as the application's only when its process runs the
// runtime's file; the answer is read from the acknowledgement library; a window
// that answers is restored and raised, a hidden one left hidden; and the search
// waits with this thread's messages retrieved.
#include "WindowsDesktop.h"
#include "RuntimeFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using launcher::WindowsDesktop;

namespace {

using unit::Placed;
using unit::RuntimeFolder;

// The stand-in acknowledgement library's answer, set for the test and taken back.
class Answer {
public:
    explicit Answer(int value) : set_(Setter()) {
        if (set_) set_(value);
    }
    ~Answer() {
        if (set_) set_(0);
    }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    bool ok() const { return set_ != nullptr; }

private:
    using Set = void(__stdcall*)(int);
    static Set Setter() {
        return reinterpret_cast<Set>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("Kestrum.dll"), "SetResponseState")));
    }
    Set set_;
};

// This desktop, with the launcher's side recorded: its wake-ups and lines.
class RecordedDesktop final : public WindowsDesktop {
public:
    // launchedProcess: the process the launcher launched (0: none).
    explicit RecordedDesktop(const std::string& javaHome, unsigned long launchedProcess = 0)
        : WindowsDesktop(javaHome, launchedProcess) {}
    void SendWakeUp() override { ++wakeUps; }
    void Log(const std::string& line) override {
        lines.push_back(line);
        if (onLine) onLine(line);
    }
    bool ShowSplash() override { return true; }
    bool Ending() override { return false; }

    // One search over the windows listed at construction.
    search::Outcome Search(bool verbose, const search::Memory& memory) {
        return search::Search(Windows(), verbose, *this, memory);
    }

    // The lines that name a window of this test.
    std::vector<std::string> About(const std::string& title) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.find("\"" + title + "\"") != std::string::npos) found.push_back(line);
        return found;
    }

    int wakeUps = 0;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;
};

// A top-level window of a class of the test's choosing, on this thread.
class TestWindow {
public:
    TestWindow(const char* className, const std::string& title, int show) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        registered_ = RegisterClassA(&wc) ? className : nullptr;
        window_.reset(CreateWindowExA(0, className, title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, nullptr,
                                      nullptr, wc.hInstance, nullptr));
        if (window_) ShowWindow(window_.get(), show);
    }
    ~TestWindow() {
        window_.reset();
        // Window classes match without regard to case: none is left for a later test.
        if (registered_) UnregisterClassA(registered_, GetModuleHandleA(nullptr));
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND get() const { return window_.get(); }

    static constexpr UINT kPing = WM_APP + 21;
    static inline int pings = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == kPing) ++pings;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    win::Window window_;
    const char* registered_;
};

// What is waiting for this thread is handled: the raise's calls have taken effect.
void HandleWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// This program as the runtime's javaw.exe, a frame of it on the desktop, and the
// application's answer set.
struct RuntimeFrame {
    RuntimeFrame(const std::string& title, int answered)
        : runtime(L"javaw.exe", Placed::HardLink), frame("SunAwtFrame", title, SW_SHOWNORMAL), answer(answered) {}
    bool ok() const { return runtime.Made() && frame.get() && answer.ok(); }
    RuntimeFolder runtime;
    TestWindow frame;
    Answer answer;
};

struct SearchCase {
    const char* name;
    Placed runtime; // this program, under JavaHome: its very file or a copy
    int answer;
    // Expected: the lines naming the window.
    std::vector<std::string> lines;
    bool found;
};

TEST(DesktopSearch, HandsOverOnlyTheRuntimesWindowsAndReadsTheAnswer) {
    const std::string title = "Tesmiro unit frame";
    const std::vector<SearchCase> cases = {
        {"the runtime's window, answering", Placed::HardLink, 1, {"xxxx Window : \"SunAwtFrame\" \"" + title + "\""}, true},
        {"the runtime's window, silent", Placed::HardLink, 0, {"No Answer : \"SunAwtFrame\" \"" + title + "\""}, false},
        {"another program's window", Placed::Copy, 1, {"Window : \"SunAwtFrame\" \"" + title + "\""}, false},
    };
    TestWindow frame("SunAwtFrame", title, SW_SHOWNORMAL);
    ASSERT_TRUE(frame.get());
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeFolder runtime(L"javaw.exe", c.runtime);
        ASSERT_TRUE(runtime.Made()) << runtime.Error();
        Answer answer(c.answer);
        ASSERT_TRUE(answer.ok());
        RecordedDesktop desktop(runtime.JavaHome());
        search::Memory memory;
        // A single poll for toolkit windows: a silent one costs 300 ms, not 10 s.
        memory.quickGiveUp = true;
        const search::Outcome outcome = desktop.Search(true, memory);
        EXPECT_EQ(c.lines, desktop.About(title));
        EXPECT_EQ(c.found, outcome.found);
    }
}

// A window that answers is known as the launched process's when its process is
// the one the launcher launched: that one is raised last, and the launcher knows
// its own application came forward.
TEST(DesktopSearch, AnAnsweringWindowOfTheLaunchedProcessIsRaisedLast) {
    RuntimeFrame launched("Tesmiro unit launched", 1);
    ASSERT_TRUE(launched.ok()) << launched.runtime.Error();
    const struct {
        const char* what;
        unsigned long launched;
        bool launchedRaised;
    } cases[] = {
        {"this process launched", GetCurrentProcessId(), true},
        {"another process launched", GetCurrentProcessId() + 4, false},
        {"nothing launched", 0, false},
    };
    for (const auto& c : cases) {
        RecordedDesktop desktop(launched.runtime.JavaHome(), c.launched);
        const search::Outcome outcome = desktop.Search(false, search::Memory());
        EXPECT_TRUE(outcome.found) << c.what;
        EXPECT_EQ(c.launchedRaised, outcome.launchedRaised) << c.what;
        HandleWaitingMessages();
    }
}

TEST(DesktopSearch, AnAnsweringWindowIsRestoredAndRaisedAndAHiddenOneStaysHidden) {
    RuntimeFolder runtime(L"javaw.exe", Placed::HardLink);
    ASSERT_TRUE(runtime.Made()) << runtime.Error();
    TestWindow minimised("SunAwtFrame", "Tesmiro unit minimised", SW_SHOWMINIMIZED);
    // Minimised, then hidden: a restore would show it.
    TestWindow hidden("SunAwtDialog", "Tesmiro unit hidden", SW_SHOWMINIMIZED);
    ASSERT_TRUE(minimised.get() && hidden.get());
    ShowWindow(hidden.get(), SW_HIDE);
    ASSERT_TRUE(IsIconic(minimised.get()) && IsIconic(hidden.get()) && !IsWindowVisible(hidden.get()));
    Answer answer(1);
    ASSERT_TRUE(answer.ok());
    RecordedDesktop desktop(runtime.JavaHome());
    EXPECT_TRUE(desktop.Search(false, search::Memory()).found);
    EXPECT_EQ(1u, desktop.About("Tesmiro unit hidden").size()) << "handed over";
    HandleWaitingMessages();
    EXPECT_FALSE(IsIconic(minimised.get())) << "restored";
    EXPECT_TRUE(IsWindowVisible(minimised.get()));
    EXPECT_FALSE(IsWindowVisible(hidden.get())) << "shown";
}

TEST(DesktopSearch, WaitsWithThisThreadsMessagesRetrieved) {
    RuntimeFrame silent("Tesmiro unit silent", 0);
    ASSERT_TRUE(silent.ok()) << silent.runtime.Error();
    TestWindow::pings = 0;
    ASSERT_TRUE(PostMessageA(silent.frame.get(), TestWindow::kPing, 0, 0));
    RecordedDesktop desktop(silent.runtime.JavaHome());
    int pingsWhenItGaveUp = -1;
    desktop.onLine = [&](const std::string& line) {
        if (line.rfind("No Answer", 0) == 0) pingsWhenItGaveUp = TestWindow::pings;
    };
    search::Memory memory;
    memory.quickGiveUp = true;
    desktop.Search(false, memory);
    EXPECT_EQ(1, pingsWhenItGaveUp) << "the message posted before the search was handled inside its wait";
}

} // namespace
