// Plays the Zentrova Java application wherever a runtime's bin\javaw.exe or
// bin\java.exe is expected. Settings come from standin.ini beside the program:
//   [standin] SplashDelayMs, SplashMs, Splash (0: the frame comes first), Answer (0: never),
//             AnswerDelayMs (from the first datagram to the answer), LifetimeMs,
//             ExitCode (the process's exit code once LifetimeMs has passed; negative
//             numbers stand for codes of 0x80000000 and above, a crash's 0xC0000005)
// It appends what happened to standin.log beside the program, and sets the event
// "TesmiroStandIn.Started" when someone (a benchmark) has created it.
// Started with "--window-host", it is no application start but a process of the
// runtime that makes windows on a test's request (tests/e2e/WindowHost) and logs nothing.
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../kestrum/Kestrum.h"
#include "StandInWindows.h"
#include "../../launcher/WakeUpEndpoint.h" // the peer speaks to the same endpoints

namespace {

constexpr UINT kUdpMessage = WM_APP + 1;
constexpr UINT_PTR kShowSplash = 1, kShowFrame = 2, kQuit = 3, kAnswer = 4;

std::string g_dir;
int g_answer = 1;
int g_answerDelayMs = 0;
bool g_answerPending = false;
bool g_splashFirst = true;
int g_splashMs = 1500;
HWND g_splash = nullptr, g_frame = nullptr, g_hidden = nullptr;
SOCKET g_socket = INVALID_SOCKET;

void Log(const std::string& line) {
    std::string path = g_dir + "standin.log";
    HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\r\n";
    DWORD written;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

int Setting(const char* name, int fallback) {
    return static_cast<int>(GetPrivateProfileIntA("standin", name, fallback, (g_dir + "standin.ini").c_str()));
}

HWND MakeWindow(const char* cls, const char* title, int w, int h) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, cls, title, WS_OVERLAPPEDWINDOW, 100, 100, w, h, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        KillTimer(hwnd, wParam);
        if (wParam == kShowSplash && !g_splashFirst) {
            g_frame = MakeWindow("SunAwtFrame", "Zentrova", 640, 480);
            Log("FRAME");
        } else if (wParam == kAnswer) {
            SetResponseState(g_answer);
        } else if (wParam == kShowSplash) {
            g_splash = MakeWindow("kardven.r3n.zentrova.util.SplashScreen", "Zentrova", 300, 200);
            Log("SPLASH");
            SetTimer(hwnd, kShowFrame, static_cast<UINT>(g_splashMs), nullptr);
        } else if (wParam == kShowFrame) {
            if (g_splash) DestroyWindow(g_splash);
            g_splash = nullptr;
            g_frame = MakeWindow("SunAwtFrame", "Zentrova", 640, 480);
            Log("FRAME");
        } else if (wParam == kQuit) {
            PostQuitMessage(0);
        }
        return 0;
    }
    if (msg == kUdpMessage) {
        char buffer[2048];
        sockaddr_in from{};
        int fromLength = sizeof from;
        int n = recvfrom(g_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n >= 0) {
            Log("DATAGRAM " + std::to_string(ntohs(from.sin_port)) + " " + std::string(buffer, static_cast<size_t>(n)));
            if (g_answer != 0 && g_answerDelayMs == 0) {
                SetResponseState(g_answer);
            } else if (g_answer != 0 && !g_answerPending) {
                g_answerPending = true;
                SetTimer(hwnd, kAnswer, static_cast<UINT>(g_answerDelayMs), nullptr);
            }
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

DWORD WINAPI WaitForSplashSignal(void*) {
    HANDLE signal = OpenEventA(SYNCHRONIZE, FALSE, "TesmiroStandIn.ShowSplash");
    if (!signal) return 0;
    WaitForSingleObject(signal, INFINITE);
    CloseHandle(signal);
    PostMessageA(g_hidden, WM_TIMER, kShowSplash, 0);
    return 0;
}

// Requests come as WM_COPYDATA text: "create\t<class>\t<title>\t<show command>"
// answers with the new window; "hang\t<ms>" answers, then keeps the thread busy.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string request(static_cast<const char*>(data->lpData), data->cbData);
        std::string fields[4];
        size_t n = 0, from = 0;
        for (; n < 4; ++n) {
            const size_t tab = request.find('\t', from);
            fields[n] = request.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields[0] == "create") {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = fields[1].c_str();
            RegisterClassA(&wc);
            HWND window = CreateWindowExA(0, fields[1].c_str(), fields[2].c_str(), WS_OVERLAPPEDWINDOW, 200, 150, 320,
                                          200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            ShowWindow(window, atoi(fields[3].c_str()));
            return static_cast<LRESULT>(reinterpret_cast<INT_PTR>(window));
        }
        if (fields[0] == "hang") {
            ReplyMessage(1);
            Sleep(static_cast<DWORD>(atoi(fields[1].c_str())));
            return 1;
        }
        return 0;
    }
    if (msg == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int RunWindowHost(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.lpszClassName = standin::kWindowHostClass;
    RegisterClassA(&wc);
    CreateWindowExA(0, wc.lpszClassName, std::to_string(GetCurrentProcessId()).c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                    nullptr, instance, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    if (strstr(commandLine, "--window-host")) return RunWindowHost(instance);
    if (HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, "TesmiroStandIn.Started")) {
        SetEvent(started);
        CloseHandle(started);
    }
    char path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    g_dir.assign(path, n);
    g_dir.erase(g_dir.find_last_of('\\') + 1);
    char cwd[MAX_PATH * 4] = "";
    GetCurrentDirectoryA(sizeof cwd, cwd);

    g_answer = Setting("Answer", 1);
    g_answerDelayMs = Setting("AnswerDelayMs", 0);
    g_splashFirst = Setting("Splash", 1) != 0;
    g_splashMs = Setting("SplashMs", 1500);
    Log("START " + std::to_string(GetCurrentProcessId()));
    Log("CMD " + std::string(GetCommandLineA()));
    Log("CWD " + std::string(cwd));

    WNDCLASSA wc{};
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = instance;
    wc.lpszClassName = standin::kControlClass;
    RegisterClassA(&wc);
    g_hidden = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);

    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    g_socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(launcher::endpoint::kApplicationPort);
    inet_pton(AF_INET, launcher::endpoint::kHost, &local.sin_addr);
    if (bind(g_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        Log("BIND FAILED " + std::to_string(WSAGetLastError()));
    WSAAsyncSelect(g_socket, g_hidden, kUdpMessage, FD_READ);

    // A delay of -1: the splash waits for the test's signal instead of a clock.
    const int splashDelayMs = Setting("SplashDelayMs", 300);
    if (splashDelayMs >= 0) {
        SetTimer(g_hidden, kShowSplash, static_cast<UINT>(splashDelayMs), nullptr);
    } else {
        HANDLE waiter = CreateThread(nullptr, 0, WaitForSplashSignal, nullptr, 0, nullptr);
        if (waiter) CloseHandle(waiter); // the thread runs on without its handle
    }
    SetTimer(g_hidden, kQuit, static_cast<UINT>(Setting("LifetimeMs", 120000)), nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    closesocket(g_socket);
    WSACleanup();
    const UINT exitCode = static_cast<UINT>(Setting("ExitCode", 0));
    Log("EXIT " + std::to_string(exitCode));
    ExitProcess(exitCode);
}
