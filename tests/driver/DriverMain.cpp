// Command-line face of the test driver, for scripts:
//   tesmiro-driver log | windows | msgbox | dismiss | click <caption> | tick <n>
//   tesmiro-driver wait-log <text> <ms>   (exit 0 once a log line equals or starts with text)
//   tesmiro-driver attend <program> <folder> [second=<ms>] [close=<ms>] [click=<ms>]
//   tesmiro-driver leftovers <image>...
//   tesmiro-driver hold [<file>]   (keeps the session's desktop up until ended; makes the
//                                   file once it is up)
//   tesmiro-driver window (exit 0 when this session's desktop can make a window)
// "pid=<n>" first picks the launcher of that process (else the first one found).
#include "Driver.h"
#include "StandInWindows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

namespace {

// The wait, the start and one full wait of a search, with room.
constexpr ULONGLONG kLauncherLifeMs = driver::kWaitMs + 20000;
// A search's full wait for a window that never answers: a wake-up, 300 ms, ten more
// a second apart. The ticks that fall due meanwhile wait as one, and the limit counts
// ticks handled, not time: each further such wait moves the launcher's end this much.
constexpr ULONGLONG kFullWaitMs = 10300;
constexpr int kFullWaitWakeUps = 11;
// A kept-open launcher's "close" has this long to take effect.
constexpr ULONGLONG kCloseMs = 15000;
// A box stays up this long before it is dismissed: longer than a box may lie under
// a splash (kUnderMs), so the z-order samples can find one that stays there.
constexpr ULONGLONG kBoxShownMs = 1000;
constexpr int kSampleMs = 40;
// A box under a splash counts once it has lain there this long: the raise of a box
// above a splash that came later goes through the box's own thread (another
// launcher's, asynchronously), which a loaded machine may keep busy for a moment.
constexpr ULONGLONG kUnderMs = 500;
constexpr const char* kKeepOpenWords = "I am not closing automatically";

struct Watched {
    DWORD pid = 0;
    HANDLE process = nullptr;
    ULONGLONG created = 0;
    bool ended = false;
    bool keptOpen = false;
    bool closeDue = false;
    ULONGLONG closeClicked = 0;
    HWND box = nullptr;
    ULONGLONG boxSince = 0;
};

// What a launcher's lines in the diagnosis file tell of how long it may wait: the
// full waits that went unanswered in its searches (a "No Answer" after eleven
// wake-ups in a row), and when it launched after another launcher let go (that
// launch gets a whole wait of its own; 0: it did not).
struct WaitsSeen {
    int unansweredFullWaits = 0;
    unsigned long long relaunchedAtMs = 0;
};
WaitsSeen WaitsOf(DWORD pid) {
    WaitsSeen seen;
    const char* local = std::getenv("LOCALAPPDATA");
    if (!local) return seen;
    std::ifstream file(std::string(local) + "\\Tesmiro\\tesmiro.log");
    const std::string tag = "[" + std::to_string(pid) + "] ";
    int wakeUps = 0, &waits = seen.unansweredFullWaits;
    for (std::string line; std::getline(file, line);) {
        const size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        const std::string text = line.substr(at + tag.size());
        // Each line begins "+<ms since the process was created> [<pid>] ".
        if (text.rfind("Application Starting: the other launcher has let go", 0) == 0 && line.size() > 1 && line[0] == '+')
            seen.relaunchedAtMs = std::strtoull(line.c_str() + 1, nullptr, 10);
        if (text.rfind("Sending UDP :", 0) == 0) {
            ++wakeUps;
            continue;
        }
        if (text.rfind("No Answer :", 0) == 0 && wakeUps >= kFullWaitWakeUps) ++waits;
        wakeUps = 0;
    }
    return seen;
}

// How long a launcher may live before it counts as overdue.
ULONGLONG LifeLimit(DWORD pid) {
    const WaitsSeen seen = WaitsOf(pid);
    const int waits = seen.unansweredFullWaits;
    return kLauncherLifeMs + seen.relaunchedAtMs + (waits > 1 ? static_cast<ULONGLONG>(waits - 1) * kFullWaitMs : 0);
}

bool StartLauncher(const std::string& program, const std::string& folder, Watched& w) {
    PROCESS_INFORMATION pi{};
    if (!driver::StartProcess(program, "\"" + program + "\"", 0, folder.c_str(), pi)) {
        std::printf("START-FAILED %lu\n", GetLastError());
        return false;
    }
    CloseHandle(pi.hThread);
    w.pid = pi.dwProcessId;
    w.process = pi.hProcess;
    // Read after the start: never later than now, so ages never run negative.
    const ULONGLONG now = GetTickCount64(), created = driver::CreatedAt(pi.hProcess);
    w.created = created && created < now ? created : now;
    std::printf("LAUNCHER %lu\n", w.pid);
    return true;
}

// Starts the launcher and attends to it as a user at the desk until every launcher
// of the episode has ended: the timed second start, close request and "start from
// registy" click, each box dismissed once shown a moment (a kept-open launcher's
// warning, then its "close"), and every sample of the z-order checked for a box of
// a launcher under a splash. Exit 1 when a box lay under a splash or a launcher overran.
int Attend(int argc, char** argv) {
    const std::string program = argv[2], folder = argv[3];
    long second = -1, closeAt = -1, clickAt = -1;
    for (int i = 4; i < argc; ++i) {
        if (!std::strncmp(argv[i], "second=", 7)) second = std::atol(argv[i] + 7);
        else if (!std::strncmp(argv[i], "close=", 6)) closeAt = std::atol(argv[i] + 6);
        else if (!std::strncmp(argv[i], "click=", 6)) clickAt = std::atol(argv[i] + 6);
    }
    std::vector<Watched> launchers(1);
    const ULONGLONG start = GetTickCount64();
    if (!StartLauncher(program, folder, launchers[0])) return 1;
    int status = 0;
    // Since when each box has lain under each splash, without a break.
    std::map<std::pair<HWND, HWND>, ULONGLONG> underBefore;
    std::set<std::pair<HWND, HWND>> reported;
    for (;;) {
        const long elapsed = static_cast<long>(GetTickCount64() - start);
        HWND first = driver::FindWindowOf(launchers[0].pid, driver::kLauncherClass);
        if (second >= 0 && elapsed >= second) {
            second = -1;
            launchers.emplace_back();
            if (!StartLauncher(program, folder, launchers.back())) launchers.pop_back();
        }
        const ULONGLONG now = GetTickCount64();
        if (closeAt >= 0 && elapsed >= closeAt) {
            closeAt = -1;
            std::printf(first && PostMessageA(first, WM_CLOSE, 0, 0) ? "CLOSE-REQUEST\n" : "CLOSE-REQUEST missed\n");
        }
        if (clickAt >= 0 && elapsed >= clickAt) {
            clickAt = -1;
            std::printf(first && driver::Click(first, "start from registy") ? "CLICK\n" : "CLICK missed\n");
        }

        const std::vector<driver::WindowInfo> windows = driver::TopLevelWindows();
        auto ours = [&](DWORD pid) {
            for (const Watched& w : launchers)
                if (w.pid == pid) return true;
            return false;
        };
        std::map<std::pair<HWND, HWND>, ULONGLONG> under;
        for (size_t s = 0; s < windows.size(); ++s) {
            if (windows[s].className != driver::kLauncherSplashClass || !windows[s].visible) continue;
            for (size_t b = s + 1; b < windows.size(); ++b) {
                if (windows[b].className != "#32770" || !windows[b].visible || !ours(windows[b].pid)) continue;
                const auto pair = std::make_pair(windows[b].hwnd, windows[s].hwnd);
                const auto before = underBefore.find(pair);
                const ULONGLONG since = before != underBefore.end() ? before->second : GetTickCount64();
                under[pair] = since;
                if (GetTickCount64() - since >= kUnderMs && reported.insert(pair).second) {
                    std::printf("UNDER box of %lu \"%s\"%s under the splash of %lu for %llu ms\n", windows[b].pid,
                                windows[b].title.c_str(), windows[b].exStyle & WS_EX_TOPMOST ? " (topmost)" : "",
                                windows[s].pid, GetTickCount64() - since);
                    for (const driver::WindowInfo& w : windows)
                        if (w.visible) std::printf("  ZORDER %p %lu %s%s\n", (void*)w.hwnd, w.pid, w.className.c_str(), w.exStyle & WS_EX_TOPMOST ? " topmost" : "");
                    status = 1;
                }
            }
        }
        underBefore = under;

        bool running = false;
        for (Watched& w : launchers) {
            if (w.ended) continue;
            DWORD code = 0;
            if (WaitForSingleObject(w.process, 0) == WAIT_OBJECT_0) {
                GetExitCodeProcess(w.process, &code);
                w.ended = true;
                std::printf("GONE %lu after %llu ms, exit code %lu\n", w.pid, now - w.created, code);
                continue;
            }
            running = true;
            HWND box = nullptr;
            for (const driver::WindowInfo& info : windows)
                if (info.pid == w.pid && info.className == "#32770" && info.visible) box = info.hwnd;
            if (box != w.box) {
                w.box = box;
                w.boxSince = now;
            } else if (box && now - w.boxSince >= kBoxShownMs) {
                const driver::MessageBoxInfo shown = driver::FindMessageBox(w.pid);
                if (shown.hwnd) {
                    std::printf("BOX %lu %s\n", w.pid, shown.text.c_str());
                    if (shown.text.find(kKeepOpenWords) != std::string::npos) w.keptOpen = w.closeDue = true;
                    driver::Dismiss(shown);
                }
                w.boxSince = now; // dismissed boxes take a moment to go
            }
            if (w.closeDue && !box) {
                HWND form = driver::FindWindowOf(w.pid, driver::kLauncherClass);
                if (form && driver::Click(form, "close")) {
                    w.closeDue = false;
                    w.closeClicked = now;
                    std::printf("CLOSE %lu\n", w.pid);
                }
            }
            // The diagnosis file is read only once the plain limit has passed.
            const bool overdue = w.closeClicked ? now - w.closeClicked > kCloseMs
                                                : !w.keptOpen && now - w.created > kLauncherLifeMs &&
                                                      now - w.created > LifeLimit(w.pid);
            if (overdue || now - w.created > 3 * kLauncherLifeMs) {
                std::printf("OVERDUE %lu after %llu ms%s; ended\n", w.pid, now - w.created,
                            w.keptOpen ? " (kept open)" : "");
                TerminateProcess(w.process, 1);
                WaitForSingleObject(w.process, 5000);
                w.ended = true;
                status = 1;
            }
        }
        std::fflush(stdout);
        if (!running && second < 0 && closeAt < 0 && clickAt < 0) break;
        if (!running) {
            // Nothing left to close or click: say so now rather than wait for it.
            if (closeAt >= 0) std::printf("CLOSE-REQUEST missed\n");
            if (clickAt >= 0) std::printf("CLICK missed\n");
            closeAt = clickAt = -1;
            if (second < 0) break;
        }
        Sleep(kSampleMs);
    }
    for (Watched& w : launchers) CloseHandle(w.process);
    std::fflush(stdout);
    return status;
}

// Ends the stand-in applications as their own timer would, waits for them, then
// ends by process id whatever still runs of the given images. Exit 1 when anything was left.
int Leftovers(int argc, char** argv) {
    auto left = [&] {
        std::vector<driver::ProcessInfo> found;
        for (const driver::ProcessInfo& p : driver::Processes())
            for (int i = 2; i < argc; ++i)
                if (!lstrcmpiA(p.image.c_str(), argv[i])) found.push_back(p);
        return found;
    };
    // Asked again on every poll: one still coming up has no control window to ask at first.
    driver::WaitUntil(
        [&] {
            driver::EndStandInApplications();
            return left().empty();
        },
        10000, 100);
    int status = 0;
    for (const driver::ProcessInfo& p : left()) {
        // Whether it could have been asked to end: a stand-in stuck before its control window.
        bool asked = false;
        for (HWND control : driver::MessageWindows(standin::kControlClass)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(control, &owner);
            asked = asked || owner == p.pid;
        }
        std::printf("LEFT %lu %s%s\n", p.pid, p.image.c_str(), asked ? "" : " (without a control window)");
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.pid)) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    DWORD pid = 0;
    if (argc > 1 && !std::strncmp(argv[1], "pid=", 4)) {
        pid = static_cast<DWORD>(std::strtoul(argv[1] + 4, nullptr, 10));
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: tesmiro-driver [pid=<n>] log|windows|msgbox|dismiss|click <caption>|tick <n>|"
                             "wait-log <text> <ms>|attend <program> <folder> [second=|close=|click=<ms>]|"
                             "leftovers <image>...|hold [<file>]|window\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "attend" && argc > 3) return Attend(argc, argv);
    if (command == "leftovers") return Leftovers(argc, argv);
    if (command == "hold") {
        // Wine ends a desktop that nothing uses any more, and starts it again from the
        // next process that needs it, in that process's job and while it comes up.
        GetDesktopWindow();
        // The file given says the desktop is up (this program's output shows only at its end).
        if (argc > 2) CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        Sleep(INFINITE);
    }
    if (command == "window") {
        const HWND desktop = GetDesktopWindow();
        std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> window(
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), &DestroyWindow);
        if (window) return 0;
        std::fprintf(stderr, "no window: error %lu, desktop window %p\n", GetLastError(), static_cast<void*>(desktop));
        return 1;
    }
    HWND form = driver::FindWindowOf(pid, driver::kLauncherClass);
    if (!form && command == "wait-log" && argc > 3) {
        // The launcher may still be starting.
        driver::WaitUntil([&] { return (form = driver::FindWindowOf(pid, driver::kLauncherClass)) != nullptr; }, std::atoi(argv[3]),
                          100);
    }
    if (command == "windows") {
        for (const driver::WindowInfo& w : driver::TopLevelWindows())
            std::printf("%p pid=%lu class=\"%s\" title=\"%s\" rect=%ld,%ld,%ld,%ld style=%08lx ex=%08lx%s%s\n",
                        static_cast<void*>(w.hwnd), w.pid, w.className.c_str(), w.title.c_str(), w.rect.left,
                        w.rect.top, w.rect.right, w.rect.bottom, static_cast<unsigned long>(w.style),
                        static_cast<unsigned long>(w.exStyle), w.visible ? " visible" : "",
                        w.minimized ? " minimized" : "");
        return 0;
    }
    if (command == "msgbox" || command == "dismiss") {
        if (form) GetWindowThreadProcessId(form, &pid);
        driver::MessageBoxInfo box = driver::FindMessageBox(pid);
        if (!box.hwnd) return 1;
        std::printf("%s\n%s\n", box.caption.c_str(), box.text.c_str());
        if (command == "dismiss") driver::Dismiss(box);
        return 0;
    }
    if (!form) {
        std::fprintf(stderr, "no launcher window\n");
        return 1;
    }
    if (command == "log") {
        for (const std::string& line : driver::LogLines(form)) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (command == "click" && argc > 2) return driver::Click(form, argv[2]) ? 0 : 1;
    if (command == "tick" && argc > 2) return driver::Tick(form, std::atoi(argv[2])) ? 0 : 1;
    if (command == "wait-log" && argc > 3) {
        const std::string wanted = argv[2];
        return driver::WaitUntil(
                   [&] {
                       for (const std::string& line : driver::LogLines(form))
                           if (line.compare(0, wanted.size(), wanted) == 0) return true;
                       return false;
                   },
                   std::atoi(argv[3]), 100)
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
