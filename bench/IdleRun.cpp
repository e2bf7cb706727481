// The launcher's whole wait when no application ever appears: its CPU time and
// its peak memory, against an empty program's memory.
#include "BenchSupport.h"
#include "Measures.h"

#include <psapi.h>

#include <algorithm>

namespace bench {

namespace {
// The peak so far; it only grows, so a few samples find it.
double PeakWorkingSetKb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize / 1024.0;
}

double EmptyProgramPeakKb(const char* args) {
    JobProcess empty(OwnFolder() + "bench-empty.exe", args, OwnFolder());
    Sleep(2000);
    return PeakWorkingSetKb(empty.process());
}

double Seconds(const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

double CpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) Fail("GetProcessTimes");
    return Seconds(kernel) + Seconds(user);
}
} // namespace

void MeasureIdle(const std::string& distFolder) {
    // The application starts, shows nothing and leaves at once: the launcher waits all 101 ticks.
    PrepareRuntime(distFolder, "SplashDelayMs=600000\r\nLifetimeMs=1000\r\n");
    double launcherPeakKb = 0;
    {
        JobProcess launcher(std::string(kRoot) + "\\dist\\tesmiro-setup.exe", "", FreshWorkFolder("idle"));
        const double begin = NowMicroseconds();
        // After the first 10 s only the ticks' own work is left (the script samples
        // the wineserver at the same moment).
        WaitForSingleObject(launcher.process(), 10000);
        const double settledCpu = CpuSeconds(launcher.process());
        const double settled = NowMicroseconds();
        // Sampling is rare: every query is work for the wineserver, which the script also measures.
        while (WaitForSingleObject(launcher.process(), 2000) == WAIT_TIMEOUT) {
            launcherPeakKb = std::max(launcherPeakKb, PeakWorkingSetKb(launcher.process()));
            if (NowMicroseconds() - begin > 120e6) Fail("the launcher did not end its wait");
        }
        const double cpu = CpuSeconds(launcher.process());
        const double end = NowMicroseconds();
        Report("idle.wall_s", (end - begin) / 1e6);
        Report("idle.cpu_ms", cpu * 1000);
        Report("idle.settled_wall_s", (end - settled) / 1e6);
        Report("idle.settled_cpu_ms", (cpu - settledCpu) * 1000);
    }
    Report("memory.launcher_peak_ws_kb", launcherPeakKb);
    Report("memory.empty_peak_ws_kb", EmptyProgramPeakKb(""));
    Report("memory.empty_window_peak_ws_kb", EmptyProgramPeakKb("window"));
    Report("memory.empty_libraries_peak_ws_kb", EmptyProgramPeakKb("libraries"));
}

} // namespace bench
