// The second yardstick for the launcher's start: the same system work in the same
// order, without the launcher's own logic. COM, a shown window with a button and an
// edit control (same manifest), Winsock, two shell links each saved here and on the
// desktop, a one-line script, the runtime key, ShellExecuteA.
#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "Handles.h"

namespace {
// One link object saved here and on the desktop.
bool SaveLinkTwice(const std::string& target, const std::wstring& name, const std::wstring& desktop) {
    win::ComPtr<IShellLinkA> link;
    win::ComPtr<IPersistFile> file;
    return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      link.putVoid())) &&
           SUCCEEDED(link->SetPath(target.c_str())) && SUCCEEDED(link->SetArguments("-classpath LIB\\Bench.jar")) &&
           SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid())) &&
           SUCCEEDED(file->Save(name.c_str(), FALSE)) && SUCCEEDED(file->Save((desktop + name).c_str(), FALSE));
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TesmiroBenchSameWork";
    RegisterClassA(&wc);
    win::Window window(CreateWindowExA(0, wc.lpszClassName, "Same work", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                       nullptr, nullptr, instance, nullptr));
    CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24, window.get(), nullptr, instance,
                    nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 30, 180, 40, window.get(),
                    nullptr, instance, nullptr);
    UpdateWindow(window.get());
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;

    win::RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", 0,
                      KEY_READ | KEY_WOW64_32KEY, key.put()) != ERROR_SUCCESS)
        return 1;
    char home[MAX_PATH] = "";
    DWORD size = sizeof home - 1;
    if (RegQueryValueExA(key.get(), "JavaHome", nullptr, nullptr, reinterpret_cast<BYTE*>(home), &size) !=
        ERROR_SUCCESS)
        return 1;
    const std::string javaw = std::string(home) + "\\bin\\javaw.exe";

    wchar_t desktop[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
    for (const wchar_t* name : {L"Bench configuration.lnk", L"Bench application.lnk"})
        if (!SaveLinkTwice(javaw, name, std::wstring(desktop) + L"\\")) return 1;
    {
        win::FileHandle script(
            CreateFileA("bench.bat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::string line = "start " + javaw + "\r\n";
        DWORD written = 0;
        if (!script || !WriteFile(script.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            return 1;
    }

    char self[MAX_PATH];
    std::string directory(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
    directory.erase(directory.find_last_of('\\') + 1);
    ShellExecuteA(nullptr, nullptr, javaw.c_str(),
                  "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application ShowSetup",
                  directory.c_str(), SW_SHOWNORMAL);
    WSACleanup();
    CoUninitialize();
    return 0;
}
