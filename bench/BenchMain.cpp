// tesmiro-bench <measure> ...: prints "<figure> <value>" lines for scripts/benchmark.sh.
//   start <dist folder> <runs>   start to launch, against the minimal launcher
//   search <rounds>              one quiet search over 100, 1,000 and 5,000 windows
//   decode <rounds>              the two pictures
//   idle <dist folder>           the 50-second wait: CPU time and memory
//   windows <count> [class]      (helper) holds that many titled windows
#include "Application.h"
#include "BenchSupport.h"
#include "Measures.h"
#include "LauncherWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Wine's desktop process lives while some program has a window, as Windows'
// desktop always does; without it every program that makes a window pays its start.
class DesktopKeeper {
public:
    DesktopKeeper() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TesmiroBenchKeeper";
        RegisterClassA(&wc);
        window_.reset(CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                                      nullptr));
    }

private:
    win::Window window_;
};
} // namespace

int main(int argc, char** argv) {
    const std::string measure = argc > 1 ? argv[1] : "";
    auto number = [&](int index, int fallback) { return argc > index ? std::atoi(argv[index]) : fallback; };
    if (measure == "windows") return bench::HoldWindows(number(2, 1000), argc > 3 ? argv[3] : "TesmiroBenchWindow");

    DesktopKeeper keeper;
    if (measure == "start" && argc > 2) {
        bench::MeasureStartToLaunch(argv[2], number(3, 10));
    } else if (measure == "idle" && argc > 2) {
        bench::MeasureIdle(argv[2]);
    } else if (measure == "search" || measure == "decode") {
        // The launcher's own window and search, created but never shown: no start sequence runs.
        win::Application().Initialize();
        launcher::LauncherSystem system;
        launcher::LauncherWindow window(system);
        if (measure == "decode") {
            bench::MeasureDecode(number(2, 50));
        } else {
            for (int count : {100, 1000, 5000}) bench::MeasureSearch(count, number(2, 21));
            bench::MeasureForeignJavaWindows(50, number(2, 21));
        }
    } else {
        std::fprintf(stderr, "usage: tesmiro-bench start|idle <dist folder> [runs] | search|decode [rounds]\n");
        return 2;
    }
    return 0;
}
