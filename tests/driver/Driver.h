// Looks at and drives a running launcher from outside, as a user would: through
// its windows, their texts and posted input.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "LauncherRun.h"

namespace driver {

// The launcher's wait: its timer's interval, the tick that ends it, and the time
// from the timer's start to the tick before that one.
constexpr DWORD kTickMs = run::kTickIntervalMs;
constexpr int kEndingTick = run::kEndingTick;
constexpr DWORD kWaitMs = (kEndingTick - 1) * kTickMs;

// The launcher's window classes and caption, as other programs see them.
constexpr const char* kLauncherClass = "TForm1";
constexpr const char* kLauncherCaption = "Please Wait....";
constexpr const char* kLauncherSplashClass = "TAboutBox";

struct WindowInfo {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    std::string className;
    std::string title;
    RECT rect{};
    LONG style = 0;
    LONG exStyle = 0;
    bool visible = false;
    bool minimized = false;
};

std::vector<WindowInfo> TopLevelWindows();
// Whether the top-level window upper lies above lower in the z-order now.
bool LiesAbove(HWND upper, HWND lower);
WindowInfo Describe(HWND hwnd);
// The visible top-level windows, topmost first, as "class 'title' [topmost]" lines:
// what a failed stacking check shows.
std::string StackingText();
// The first top-level window of the process with this class (any process if pid is 0).
HWND FindWindowOf(DWORD pid, const std::string& className);

// Text of a window of another process; waits (up to 20 s) while its thread is busy.
std::string WindowText(HWND hwnd);
HWND FindChildByText(HWND parent, const std::string& text);
// The child window with this control id, or nullptr; GetDlgItem without its hang.
HWND DialogItem(HWND parent, int id);
// The message-only windows of this class, as one snapshot.
std::vector<HWND> MessageWindows(const char* className);

// The launcher log as lines (the text box's text split at CR LF).
std::vector<std::string> LogLines(HWND form);

// Clicks a button or the "close" label of the form by its caption; false when absent.
bool Click(HWND form, const std::string& caption);

// Clicks with the mouse as a user does: the pointer to the window's centre, the left
// button down and up. The window must be visible and uncovered.
bool MouseClick(HWND window);

// Fires timer ticks of the launcher window as if the 500 ms timer had elapsed, one
// after the other; each has run to its end before the next goes and before this
// returns. False when a tick did not end within timeoutMs (a tick that opens a box
// ends only once the box is closed: fire that one with TickNoWait, which returns at once).
bool Tick(HWND form, int count, int timeoutMs = 30000);
void TickNoWait(HWND form, int count = 1);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
};
// An open message box of the process, or hwnd == nullptr.
MessageBoxInfo FindMessageBox(DWORD pid);
void Dismiss(const MessageBoxInfo& box);

// Polls until the condition holds or the time runs out; returns the last result.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs = 20);

std::vector<std::string> SplitLines(const std::string& text);

// CreateProcessA, asked again (twice at most) when the host's new process ended before
// any of the program's code ran (ERROR_INTERNAL_ERROR under Wine, seen now and then on
// a loaded machine): that is the test machine's failure, not the program's.
BOOL StartProcess(const std::string& program, std::string commandLine, DWORD flags, const char* directory,
                  PROCESS_INFORMATION& started);

// The process's creation as a tick count of this machine (GetTickCount64), or 0.
ULONGLONG CreatedAt(HANDLE process);

// Ends the stand-in application of every running process as its own lifetime timer
// does (its control window, timer 3): it logs "EXIT" and exits with its ExitCode.
int EndStandInApplications();

struct ProcessInfo {
    DWORD pid = 0;
    std::string image;
};
// Every process of this desktop's Wine session, by image file name.
std::vector<ProcessInfo> Processes();

} // namespace driver
