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

// The launcher's command, started in this program's folder.
inline void LaunchApplication(const std::string& javaw) {
    char self[MAX_PATH];
    std::string directory(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
    directory.erase(directory.find_last_of('\\') + 1);
    ShellExecuteA(nullptr, nullptr, javaw.c_str(),
                  "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application ShowSetup",
                  directory.c_str(), SW_SHOWNORMAL);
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
