#include "ShellLaunch.h"

#include "Application.h"

#include <shellapi.h>

namespace launcher {

ShellLaunchResult ShellLaunch(const std::string& program, const std::string& params, const std::string& folder,
                              int showCommand) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // The process handle lets the launcher notice an application that ends while it starts.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = win::Application().MainWindow();
    info.lpFile = program.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = showCommand;
    ShellLaunchResult result;
    result.accepted = ShellExecuteExA(&info) != FALSE;
    const DWORD error = GetLastError();
    result.process.reset(info.hProcess);
    result.code = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
    // The shell sets its old-style code on failure; without one, the system's
    // error where the two share a number, else "out of resources".
    if (!result.accepted && result.code > 32) result.code = error <= 32 ? static_cast<int>(error) : 0;
    return result;
}

} // namespace launcher
