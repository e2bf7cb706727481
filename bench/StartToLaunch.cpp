// From process start to the start of the application it launches: the launcher
// against a program that only reads the runtime key and calls ShellExecuteA, and
// against one that makes the launcher's system calls, in the order of the
// launcher's first design, without its logic; a program that starts the
// application with CreateProcessA, against the first, for what the shell costs;
// and the launcher's splash on the screen against its own launch.
#include "BenchSupport.h"
#include "Measures.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace bench {

namespace {
// One start, timed until the stand-in application signals that it runs.
double TimeOneStart(const std::string& exe, const std::string& work) {
    win::Handle started(CreateEventA(nullptr, FALSE, FALSE, "TesmiroStandIn.Started"));
    if (!started) Fail("CreateEvent");
    const double begin = NowMicroseconds();
    JobProcess program(exe, "", work);
    if (WaitForSingleObject(started.get(), 30000) != WAIT_OBJECT_0) Fail("no application start from " + exe);
    const double elapsed = NowMicroseconds() - begin;
    program.End();
    return elapsed / 1000.0;
}

// The launcher's splash ("TAboutBox") on the screen, of this process.
bool SplashShown(DWORD pid) {
    for (HWND w = FindWindowA("TAboutBox", nullptr); w; w = FindWindowExA(nullptr, w, "TAboutBox", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return true;
    }
    return false;
}

struct LauncherStart {
    double launchMs, splashMs;
};
// One start of the launcher, timed to the application's start and to its splash
// on the screen; the splash is looked for every millisecond.
LauncherStart TimeLauncherStart(const std::string& exe, const std::string& work) {
    win::Handle started(CreateEventA(nullptr, FALSE, FALSE, "TesmiroStandIn.Started"));
    if (!started) Fail("CreateEvent");
    const double begin = NowMicroseconds();
    JobProcess program(exe, "", work);
    const DWORD pid = GetProcessId(program.process());
    double launch = -1, splash = -1;
    while (launch < 0 || splash < 0) {
        if (NowMicroseconds() - begin > 30e6) Fail("no application start or no splash from " + exe);
        if (launch < 0 && WaitForSingleObject(started.get(), 1) == WAIT_OBJECT_0) launch = NowMicroseconds() - begin;
        if (splash < 0 && SplashShown(pid)) splash = NowMicroseconds() - begin;
    }
    program.End();
    return {launch / 1000.0, splash / 1000.0};
}
// What four shell-link saves cost here (the launcher makes two links, each saved
// twice); Wine runs its menu builder after every save and waits for it.
double TimeFourLinkSaves(const std::string& work) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) Fail("CoInitializeEx");
    double elapsed = 0;
    {
        win::ComPtr<IShellLinkA> link;
        win::ComPtr<IPersistFile> file;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid())) ||
            FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())))
            Fail("shell link");
        link->SetPath((std::string(kRoot) + "\\jre\\bin\\javaw.exe").c_str());
        const std::wstring name = std::wstring(work.begin(), work.end()) + L"\\bench.lnk";
        file->Save(name.c_str(), FALSE); // loads what the first save needs
        const double begin = NowMicroseconds();
        for (int i = 0; i < 4; ++i) file->Save(name.c_str(), FALSE);
        elapsed = (NowMicroseconds() - begin) / 1000.0;
    }
    CoUninitialize();
    return elapsed;
}
} // namespace

void MeasureStartToLaunch(const std::string& distFolder, int runs) {
    // The application stays windowless; it only has to start.
    PrepareRuntime(distFolder, "SplashDelayMs=600000\r\nLifetimeMs=60000\r\n");
    const std::string launcher = std::string(kRoot) + "\\dist\\tesmiro-setup.exe";
    const std::string minimal = std::string(kRoot) + "\\dist\\minimal-launcher.exe";
    const std::string sameWork = std::string(kRoot) + "\\dist\\same-work-launcher.exe";
    const std::string withoutShell = std::string(kRoot) + "\\dist\\create-process-launcher.exe";
    std::vector<double> ours, baseline, same, direct, sameRatios, minimalRatios, directRatios, splashRatios, splashes;
    // The first start of each warms the file cache. Then each round times the
    // launcher and its yardsticks back to back, the launcher first in one round
    // and last in the next: a ratio per round, so that the machine's drift over the
    // run cancels out, and the launcher does not always follow the same one.
    TimeOneStart(minimal, FreshWorkFolder("minimal"));
    TimeOneStart(withoutShell, FreshWorkFolder("direct"));
    TimeOneStart(sameWork, FreshWorkFolder("same"));
    TimeLauncherStart(launcher, FreshWorkFolder("launcher"));
    auto timeLauncher = [&] {
        const LauncherStart start = TimeLauncherStart(launcher, FreshWorkFolder("launcher"));
        ours.push_back(start.launchMs);
        splashes.push_back(start.splashMs);
        splashRatios.push_back(start.splashMs / start.launchMs);
    };
    for (int i = 0; i < runs; ++i) {
        const bool launcherFirst = i % 2 == 0;
        if (launcherFirst) timeLauncher();
        same.push_back(TimeOneStart(sameWork, FreshWorkFolder("same")));
        baseline.push_back(TimeOneStart(minimal, FreshWorkFolder("minimal")));
        direct.push_back(TimeOneStart(withoutShell, FreshWorkFolder("direct")));
        if (!launcherFirst) timeLauncher();
        sameRatios.push_back(ours.back() / same.back());
        minimalRatios.push_back(ours.back() / baseline.back());
        directRatios.push_back(direct.back() / baseline.back());
    }
    Report("start.launcher_ms", Median(ours));
    Report("start.minimal_ms", Median(baseline));
    Report("start.same_work_ms", Median(same));
    Report("start.create_process_ms", Median(direct));
    // The median of the rounds' ratios, and how far the middle half of them spreads.
    Report("start.ratio", Median(minimalRatios));
    Report("start.ratio_q1", Quartile(minimalRatios, 1));
    Report("start.ratio_q3", Quartile(minimalRatios, 3));
    Report("start.create_process_ratio", Median(directRatios));
    Report("start.create_process_ratio_q1", Quartile(directRatios, 1));
    Report("start.create_process_ratio_q3", Quartile(directRatios, 3));
    Report("start.same_work_ratio", Median(sameRatios));
    Report("start.same_work_ratio_q1", Quartile(sameRatios, 1));
    Report("start.same_work_ratio_q3", Quartile(sameRatios, 3));
    Report("start.splash_ms", Median(splashes));
    Report("start.splash_ratio", Median(splashRatios));
    Report("start.splash_ratio_q1", Quartile(splashRatios, 1));
    Report("start.splash_ratio_q3", Quartile(splashRatios, 3));
    Report("start.four_link_saves_ms", TimeFourLinkSaves(FreshWorkFolder("links")));
}

} // namespace bench
