// One quiet search of the launcher over many windows of another process, against
// the bare EnumWindows + GetClassNameA loop over the same windows.
#include "BenchSupport.h"
#include "Measures.h"

#include "WindowsDesktop.h"

using launcher::WindowsDesktop;

namespace bench {

namespace {
constexpr const char* kReadyEvent = "TesmiroBench.WindowsReady";

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The least any search must do; the count keeps the reads from being dropped.
size_t BareSearch() {
    std::vector<HWND> list;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&list));
    size_t javaLike = 0;
    for (HWND hwnd : list) {
        char className[100] = "";
        GetClassNameA(hwnd, className, sizeof className);
        javaLike += className[0] == 'S';
    }
    return javaLike;
}

// The bench's windows never answer a wake-up: nothing is sent, logged or shown.
class QuietDesktop final : public WindowsDesktop {
public:
    explicit QuietDesktop(const std::string& javaHome) : WindowsDesktop(javaHome, 0) {}
    void SendWakeUp() override {}
    void Log(const std::string&) override {}
    bool ShowSplash() override { return true; }
    bool Ending() override { return false; }
};

// The launcher's quiet search, as a tick runs it.
void QuietSearch(const std::string& javaHome) {
    QuietDesktop desktop(javaHome);
    search::Search(desktop.Windows(), false, desktop, search::Memory());
}
} // namespace

int HoldWindows(int windowCount, const std::string& className) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className.c_str();
    RegisterClassA(&wc);
    for (int i = 0; i < windowCount; ++i) {
        const std::string title = "Bench window " + std::to_string(i);
        if (!CreateWindowExA(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                             wc.hInstance, nullptr))
            Fail("CreateWindowEx");
    }
    win::Handle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, kReadyEvent));
    SetEvent(ready.get());
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

void MeasureSearch(int windowCount, int rounds) {
    win::Handle ready(CreateEventA(nullptr, TRUE, FALSE, kReadyEvent));
    JobProcess holder(OwnFolder() + "tesmiro-bench.exe", "windows " + std::to_string(windowCount), OwnFolder());
    if (WaitForSingleObject(ready.get(), 120000) != WAIT_OBJECT_0) Fail("window holder not ready");

    volatile size_t sink = 0;
    QuietSearch("");
    sink = sink + BareSearch();
    std::vector<double> ours, bare;
    for (int i = 0; i < rounds; ++i) {
        double t = NowMicroseconds();
        QuietSearch("");
        ours.push_back(NowMicroseconds() - t);
        t = NowMicroseconds();
        sink = sink + BareSearch();
        bare.push_back(NowMicroseconds() - t);
    }
    const std::string key = "search." + std::to_string(windowCount);
    Report(key + ".launcher_us", Median(ours));
    Report(key + ".bare_us", Median(bare));
    Report(key + ".ratio", Median(ours) / Median(bare));
}

void MeasureForeignJavaWindows(int windowCount, int rounds) {
    // A runtime the holder does not run: every frame is another program's, checked by its process.
    const std::string javaHome = "C:\\Java\\jre";
    auto searchOver = [&](const char* className) {
        win::Handle ready(CreateEventA(nullptr, TRUE, FALSE, kReadyEvent));
        JobProcess holder(OwnFolder() + "tesmiro-bench.exe",
                          "windows " + std::to_string(windowCount) + " " + className, OwnFolder());
        if (WaitForSingleObject(ready.get(), 120000) != WAIT_OBJECT_0) Fail("window holder not ready");
        QuietSearch(javaHome);
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i) {
            const double t = NowMicroseconds();
            QuietSearch(javaHome);
            times.push_back(NowMicroseconds() - t);
        }
        return Median(times);
    };
    const double neutral = searchOver("TesmiroBenchWindow");
    const double java = searchOver("SunAwtFrame");
    const std::string key = "search.foreign" + std::to_string(windowCount);
    Report(key + ".java_us", java);
    Report(key + ".neutral_us", neutral);
    Report(key + ".extra_us", java - neutral);
}

} // namespace bench
