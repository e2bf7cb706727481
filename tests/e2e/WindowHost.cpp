#include "WindowHost.h"

#include "StandInWindows.h"

#include <gtest/gtest.h>

#include "Driver.h"

namespace e2e {

namespace {
constexpr UINT kCreate = WM_APP + 7;
struct CreateRequest {
    std::string className;
    std::string title;
    int showCommand;
    std::vector<HWND>* windows;
    std::vector<std::string>* classes;
    HWND result = nullptr;
};

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kCreate) {
        auto* r = reinterpret_cast<CreateRequest*>(lParam);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = r->className.c_str();
        // A class registered earlier is reused; one registered here goes with the host.
        if (RegisterClassA(&wc)) r->classes->push_back(r->className);
        r->result = CreateWindowExA(0, r->className.c_str(), r->title.c_str(), WS_OVERLAPPEDWINDOW, 200,
                                    150, 320, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (r->result) {
            r->windows->push_back(r->result);
            ShowWindow(r->result, r->showCommand);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
} // namespace

WindowHost::WindowHost() : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_.reset(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
    WaitForSingleObject(ready_.get(), INFINITE);
}

WindowHost::WindowHost(const std::string& program) {
    PROCESS_INFORMATION pi{};
    if (!driver::StartProcess(program, "\"" + program + "\" --window-host", 0, nullptr, pi)) {
        ADD_FAILURE() << "CreateProcess " << program << " failed: " << GetLastError();
        return;
    }
    CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
    const std::string title = std::to_string(pid_);
    if (!driver::WaitUntil(
            [&] { return (control_ = FindWindowExA(HWND_MESSAGE, nullptr, standin::kWindowHostClass, title.c_str())); },
            20000))
        ADD_FAILURE() << "the window host did not come up";
}

WindowHost::~WindowHost() {
    PostMessageA(control_, WM_CLOSE, 0, 0);
    if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
    if (process_ && WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
}

LRESULT WindowHost::Request(const std::string& text) {
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(text.size());
    data.lpData = const_cast<char*>(text.data());
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 20000, &result);
    return static_cast<LRESULT>(result);
}

void WindowHost::Hang(DWORD ms) { Request("hang\t" + std::to_string(ms)); }

DWORD WINAPI WindowHost::ThreadMain(void* self) {
    static_cast<WindowHost*>(self)->Run();
    return 0;
}

void WindowHost::Run() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TesmiroTestWindowHost";
    RegisterClassA(&wc);
    control_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetEvent(ready_.get());
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == control_ && msg.message == WM_CLOSE) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Class names match without regard to case: a class left registered would
    // stand in for a later test's class that differs in case only.
    for (HWND window : windows_) DestroyWindow(window);
    for (const std::string& name : classes_) UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    DestroyWindow(control_);
}

HWND WindowHost::Create(const std::string& className, const std::string& title, int showCommand) {
    if (process_)
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(
            Request("create\t" + className + "\t" + title + "\t" + std::to_string(showCommand))));
    CreateRequest request{className, title, showCommand, &windows_, &classes_};
    SendMessageA(control_, kCreate, 0, reinterpret_cast<LPARAM>(&request));
    return request.result;
}

} // namespace e2e
