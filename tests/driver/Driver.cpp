#include "Driver.h"

#include "StandInWindows.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

namespace driver {

namespace {
BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

// Windows of other processes are listed only by walks that begin at their parent,
// in one request to the window server: GetDlgItem, and FindWindowEx given a child,
// walk the siblings from a window the other process may be destroying, and Wine 10's
// server then loops for good (a destroyed window leaves its siblings' list before its
// handle goes, and the walk from it never comes back to the list's head).
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> list;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::string ClassOf(HWND hwnd) {
    char name[256] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}
} // namespace

bool LiesAbove(HWND upper, HWND lower) {
    const std::vector<WindowInfo> windows = TopLevelWindows();
    auto place = [&](HWND h) {
        return std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.hwnd == h; });
    };
    return place(upper) < place(lower);
}

WindowInfo Describe(HWND hwnd) {
    WindowInfo w;
    w.hwnd = hwnd;
    GetWindowThreadProcessId(hwnd, &w.pid);
    w.className = ClassOf(hwnd);
    char title[512] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    w.title = title;
    GetWindowRect(hwnd, &w.rect);
    w.style = GetWindowLongA(hwnd, GWL_STYLE);
    w.exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
    w.visible = IsWindowVisible(hwnd) != FALSE;
    w.minimized = IsIconic(hwnd) != FALSE;
    return w;
}

std::string StackingText() {
    std::string text;
    for (const WindowInfo& w : TopLevelWindows()) {
        if (!w.visible) continue;
        char handle[32];
        std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(w.hwnd));
        text += std::string("\n  ") + handle + " " + w.className + " '" + w.title + "'" +
                (w.exStyle & WS_EX_TOPMOST ? " topmost" : "");
    }
    return text;
}

std::vector<WindowInfo> TopLevelWindows() {
    std::vector<HWND> list;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&list));
    std::vector<WindowInfo> out;
    for (HWND h : list) out.push_back(Describe(h));
    return out;
}

HWND FindWindowOf(DWORD pid, const std::string& className) {
    for (const WindowInfo& w : TopLevelWindows())
        if ((pid == 0 || w.pid == pid) && w.className == className) return w.hwnd;
    return nullptr;
}

std::string WindowText(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 20000, &length)) return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL,
                             20000, &copied))
        return std::string();
    text.resize(copied);
    return text;
}

HWND DialogItem(HWND parent, int id) {
    for (HWND child : Children(parent))
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

std::vector<HWND> MessageWindows(const char* className) {
    std::vector<HWND> found;
    HWND first = FindWindowExA(HWND_MESSAGE, nullptr, className, nullptr);
    if (!first) return found;
    HWND root = GetAncestor(first, GA_PARENT);
    if (!root) return {first};
    for (HWND window : Children(root))
        if (ClassOf(window) == className) found.push_back(window);
    return found;
}

HWND FindChildByText(HWND parent, const std::string& text) {
    for (HWND child : Children(parent))
        if (WindowText(child) == text) return child;
    return nullptr;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> LogLines(HWND form) {
    for (HWND child : Children(form))
        if (ClassOf(child) == "Edit") return SplitLines(WindowText(child));
    return {};
}

bool Click(HWND form, const std::string& caption) {
    HWND control = FindChildByText(form, caption);
    if (!control) return false;
    if (ClassOf(control) == "Button") {
        PostMessageA(control, BM_CLICK, 0, 0);
    } else {
        PostMessageA(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), STN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
    }
    return true;
}

bool MouseClick(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    INPUT input[3] = {};
    for (INPUT& i : input) i.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary screen.
    input[0].mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input[0].mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(3, input, sizeof(INPUT)) == 3;
}

bool Tick(HWND form, int count, int timeoutMs) {
    for (int i = 0; i < count; ++i) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(form, WM_TIMER, 1, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &result))
            return false;
    }
    return true;
}

void TickNoWait(HWND form, int count) {
    // Sent, not posted: like Tick's, these ticks never pass through the launcher's queue.
    for (int i = 0; i < count; ++i) SendNotifyMessageA(form, WM_TIMER, 1, 0);
}

MessageBoxInfo FindMessageBox(DWORD pid) {
    MessageBoxInfo box;
    for (const WindowInfo& w : TopLevelWindows()) {
        if (w.pid != pid || w.className != "#32770" || !w.visible) continue;
        box.hwnd = w.hwnd;
        box.caption = w.title;
        HWND text = DialogItem(w.hwnd, 0xFFFF);
        if (text) box.text = WindowText(text);
        return box;
    }
    return box;
}

void Dismiss(const MessageBoxInfo& box) {
    if (box.hwnd) PostMessageA(box.hwnd, WM_COMMAND, IDOK, 0);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return condition();
        Sleep(static_cast<DWORD>(stepMs));
    }
}

BOOL StartProcess(const std::string& program, std::string commandLine, DWORD flags, const char* directory,
                  PROCESS_INFORMATION& started) {
    for (int attempt = 1;; ++attempt) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started = PROCESS_INFORMATION{};
        if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, flags, nullptr, directory, &si,
                           &started))
            return TRUE;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            SetLastError(error);
            return FALSE;
        }
        std::fprintf(stderr, "%s did not come up as a process (attempt %d); starting it again\n", program.c_str(),
                     attempt);
    }
}

ULONGLONG CreatedAt(HANDLE process) {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    auto number = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const ULONGLONG ago = number(now) > number(created) ? (number(now) - number(created)) / 10000 : 0;
    const ULONGLONG tick = GetTickCount64();
    return tick > ago ? tick - ago : 0;
}

int EndStandInApplications() {
    const std::vector<HWND> controls = MessageWindows(standin::kControlClass);
    for (HWND control : controls) PostMessageA(control, WM_TIMER, 3, 0);
    return static_cast<int>(controls.size());
}

std::vector<ProcessInfo> Processes() {
    std::vector<ProcessInfo> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return list;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        list.push_back({entry.th32ProcessID, entry.szExeFile});
    CloseHandle(snapshot);
    return list;
}

} // namespace driver
