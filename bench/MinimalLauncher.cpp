// The yardstick for the launcher's start: read JavaHome from the runtime key and
// hand the same command to the shell, nothing else.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "Handles.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", 0,
                      KEY_READ | KEY_WOW64_32KEY, key.put()) != ERROR_SUCCESS)
        return 1;
    char home[MAX_PATH] = "";
    DWORD size = sizeof home - 1;
    if (RegQueryValueExA(key.get(), "JavaHome", nullptr, nullptr, reinterpret_cast<BYTE*>(home), &size) !=
        ERROR_SUCCESS)
        return 1;
    char self[MAX_PATH];
    std::string directory(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
    directory.erase(directory.find_last_of('\\') + 1);
    const std::string javaw = std::string(home) + "\\bin\\javaw.exe";
    ShellExecuteA(nullptr, nullptr, javaw.c_str(),
                  "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application ShowSetup",
                  directory.c_str(), SW_SHOWNORMAL);
    return 0;
}
