// Top-level windows owned by the test, on a thread of their own that pumps
// messages, so the launcher can show, raise and activate them.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "Handles.h"

namespace e2e {

class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    HWND Create(const std::string& className, const std::string& title);

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    win::Handle ready_;
    win::Handle thread_;
    HWND control_ = nullptr;
    // Used on the host's thread only.
    std::vector<HWND> windows_;
    std::vector<std::string> classes_;
};

} // namespace e2e
