// Top-level windows owned by the test, on a thread of their own that pumps
// messages, so the launcher can show, raise and activate them.
#pragma once
#include <string>
#include <thread>

#include <windows.h>

namespace e2e {

class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    HWND Create(const std::string& className, const std::string& title);

private:
    void Run();
    std::thread thread_;
    HWND control_ = nullptr;
    HANDLE ready_ = nullptr;
};

} // namespace e2e
