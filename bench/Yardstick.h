// What the yardstick programs share: the runtime read from the registry, the
// launch of the application, a plain shown window and the launcher's kinds of controls.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "BenchSupport.h"
#include "Handles.h"

namespace yardstick {

// javaw.exe under the registered JavaHome, or "" when there is none.
inline std::string JavawFromRegistry() {
    win::RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, bench::kRuntimeKey, 0, KEY_READ | KEY_WOW64_32KEY, key.put()) !=
        ERROR_SUCCESS)
        return "";
    char home[MAX_PATH] = "";
    DWORD size = sizeof home - 1;
    if (RegQueryValueExA(key.get(), "JavaHome", nullptr, nullptr, reinterpret_cast<BYTE*>(home), &size) !=
        ERROR_SUCCESS)
        return "";
    return std::string(home) + "\\bin\\javaw.exe";
}

constexpr const char* kLaunchParams = "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application ShowSetup";

inline std::string OwnDirectory() {
    char self[MAX_PATH];
    std::string directory(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
    directory.erase(directory.find_last_of('\\') + 1);
    return directory;
}

// The launcher's command, started in this program's folder.
inline void LaunchApplication(const std::string& javaw) {
    ShellExecuteA(nullptr, nullptr, javaw.c_str(), kLaunchParams, OwnDirectory().c_str(), SW_SHOWNORMAL);
}

// The same, keeping the started process's handle as the launcher does to watch it.
inline void LaunchApplicationWatched(const std::string& javaw) {
    const std::string directory = OwnDirectory();
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = javaw.c_str();
    info.lpParameters = kLaunchParams;
    info.lpDirectory = directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&info) && info.hProcess) CloseHandle(info.hProcess);
}

// The same command without the shell: the process made directly, as the shell
// itself does once it has decided what to start.
inline void CreateApplicationProcess(const std::string& javaw) {
    std::string commandLine = "\"" + javaw + "\" " + kLaunchParams;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(javaw.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, OwnDirectory().c_str(),
                        &startup, &started))
        return;
    win::Handle process(started.hProcess);
    win::Handle thread(started.hThread);
}

// A top-level window of a class of its own, shown.
inline HWND ShowPlainWindow(HINSTANCE instance, const char* className, const char* title, DWORD style) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, title, style | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, instance,
                           nullptr);
}

// A button and a multi-line edit control, as the launcher's window has.
inline void AddControls(HWND window, HINSTANCE instance) {
    CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24, window, nullptr, instance, nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 30, 180, 40, window, nullptr,
                    instance, nullptr);
}

} // namespace yardstick
