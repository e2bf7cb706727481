// Top-level windows for a test, pumped by a thread that the launcher can show,
// raise and activate: in the test's own process (a program other than the
// application), or in a process of the fake Java runtime (the application's).
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "Handles.h"

namespace e2e {

class WindowHost {
public:
    // Windows of the test's own process.
    WindowHost();
    // Windows of a process running program (the runtime's javaw.exe: the stand-in).
    explicit WindowHost(const std::string& program);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    HWND Create(const std::string& className, const std::string& title, int showCommand = SW_SHOWNORMAL);
    // Keeps the windows' thread from retrieving messages for ms (runtime process only).
    void Hang(DWORD ms);
    DWORD pid() const { return pid_; }

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    LRESULT Request(const std::string& text);

    win::Handle ready_;
    win::Handle thread_;
    win::Handle process_;
    DWORD pid_ = 0;
    HWND control_ = nullptr;
    // Used on the host's thread only.
    std::vector<HWND> windows_;
    std::vector<std::string> classes_;
};

} // namespace e2e
