// An empty Windows program that waits: what any process costs under Wine. With
// the argument "window" it also shows one window, which brings in the window
// system (under Wine: its X11 driver and fonts); with "libraries" it first also
// starts what the launcher uses of the system: COM, a shell link, Winsock, the
// common controls.
#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>

#include "Yardstick.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const bool libraries = std::strcmp(commandLine, "libraries") == 0;
    if (!libraries && std::strcmp(commandLine, "window") != 0) {
        Sleep(INFINITE);
        return 0;
    }
    win::ComPtr<IShellLinkA> link;
    if (libraries) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid());
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    HWND window = yardstick::ShowPlainWindow(instance, "TesmiroBenchEmpty", "Empty", WS_OVERLAPPEDWINDOW);
    if (libraries) yardstick::AddControls(window, instance);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
