// The second yardstick for the launcher's start: the same system work in the same
// order, without the launcher's own logic. COM, a shown window with a button and an
// edit control (same manifest), a diagnosis file appended to in the user's local
// application data, Winsock, the runtime key, one pass over the top-level windows,
// a session-wide named mutex, two shell links each saved here and on the desktop,
// a one-line script, ShellExecuteExA keeping the process's handle.
#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "Yardstick.h"

namespace {
// One link object saved here and on the desktop.
bool SaveLinkTwice(const std::string& target, const std::wstring& name, const std::wstring& desktop) {
    win::ComPtr<IShellLinkA> link;
    win::ComPtr<IPersistFile> file;
    return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      link.putVoid())) &&
           SUCCEEDED(link->SetPath(target.c_str())) && SUCCEEDED(link->SetArguments("-classpath LIB\\Bench.jar")) &&
           SUCCEEDED(link.query(file)) &&
           SUCCEEDED(file->Save(name.c_str(), FALSE)) && SUCCEEDED(file->Save((desktop + name).c_str(), FALSE));
}
BOOL CALLBACK CountJavaLike(HWND hwnd, LPARAM count) {
    char className[100] = "";
    GetClassNameA(hwnd, className, sizeof className);
    *reinterpret_cast<int*>(count) += className[0] == 'S';
    return TRUE;
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    // A file appended to line by line, as the launcher's diagnosis file.
    win::FileHandle log;
    {
        PWSTR folder = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder))) {
            const std::wstring dir = std::wstring(folder) + L"\\TesmiroBench";
            CreateDirectoryW(dir.c_str(), nullptr);
            log.reset(CreateFileW((dir + L"\\bench.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        CoTaskMemFree(folder);
    }
    auto note = [&](const char* line) {
        DWORD written = 0;
        if (log) WriteFile(log.get(), line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
    };
    note("start\r\n");
    win::Window window(yardstick::ShowPlainWindow(instance, "TesmiroBenchSameWork", "Same work", WS_POPUP));
    yardstick::AddControls(window.get(), instance);
    UpdateWindow(window.get());
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;

    const std::string javaw = yardstick::JavawFromRegistry();
    if (javaw.empty()) return 1;
    note("runtime\r\n");
    // One pass over the top-level windows, as the start's search for a running application.
    int javaLike = 0;
    EnumWindows(CountJavaLike, reinterpret_cast<LPARAM>(&javaLike));
    note("searched\r\n");
    // The launcher's claim: made and tested; who holds it does not matter to the measure.
    win::Handle claim(CreateMutexA(nullptr, FALSE, "Local\\TesmiroBench.Claim"));
    if (claim) WaitForSingleObject(claim.get(), 0);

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

    note("launch\r\n");
    yardstick::LaunchApplicationWatched(javaw);
    WSACleanup();
    CoUninitialize();
    return 0;
}
