// What a real desktop does that a quick look hides: a launcher that waits must
// never look hung, users start it twice, and other Java programs are open.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>

namespace e2e {
namespace {

const char* kFrameLine = "xxxx Window : \"SunAwtFrame\" \"Zentrova\"";

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    return static_cast<size_t>(std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end(),
                                         line) -
                               lines.begin());
}

// Watches windows from outside as the system does: hung once their thread has
// retrieved no message for 5 s.
struct HungWatch {
    std::vector<HWND> windows;
    bool seenHung = false;
    void Look() {
        for (HWND w : windows)
            if (w && IsHungAppWindow(w)) seenHung = true;
    }
};

// Invalidates a window and its children from outside, as an uncovering does,
// and tells whether its thread has painted them again within timeoutMs.
bool RepaintsAfterInvalidation(HWND window, int timeoutMs) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    auto pending = [](HWND w) {
        RECT r;
        return GetUpdateRect(w, &r, FALSE) != FALSE;
    };
    return driver::WaitUntil(
        [&] {
            if (pending(window)) return false;
            for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (pending(child)) return false;
            return true;
        },
        timeoutMs, 10);
}

class Responsive : public LauncherTest {};

// The application answers 8 s after its first wake-up: the launcher goes on
// retrieving its messages, and what the user or another program does meanwhile
// takes effect after the hand-over.
TEST_F(Responsive, AnEightSecondHandOverNeverLooksHungAndKeepsWhatArrivesForAfterwards) {
    RegisterFakeRuntime();
    // The launched application shows its frame when told, and answers 8 s after its first wake-up.
    StandInSettings({{"Splash", 0}, {"SplashDelayMs", -1}, {"AnswerDelayMs", 8000}});
    // With the marker file the tick after the hand-over shows the warning, and the log stays readable.
    WriteFileBytes(work_ + "\\abc.txt", "");
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    HWND splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
    ASSERT_TRUE(splash && IsWindowVisible(splash));

    ShowStandInSplash();
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::FindWindowOf(StandInStarts()[0].pid, "SunAwtFrame"); }, 20000));
    const DWORD started = GetTickCount();
    ASSERT_TRUE(driver::Click(launcher->form(), "Find windows"));
    ASSERT_TRUE(driver::WaitUntil([&] { return StandInDatagrams() > 0; }, 10000));

    HungWatch watch{{launcher->form(), splash}};
    bool sentDuringTheWait = false, repainted = false;
    std::vector<std::string> log;
    while (GetTickCount() - started < 30000) {
        watch.Look();
        log = launcher->Log();
        if (Contains(log, kFrameLine)) break;
        if (!sentDuringTheWait && GetTickCount() - started > 1000) {
            sentDuringTheWait = true;
            ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
            driver::TickNoWait(launcher->form());
            repainted = RepaintsAfterInvalidation(splash, 3000) && RepaintsAfterInvalidation(launcher->form(), 3000);
        }
        Sleep(100);
    }
    const DWORD waited = GetTickCount() - started;
    ASSERT_TRUE(Contains(log, kFrameLine)) << ::testing::PrintToString(log);
    EXPECT_GE(waited, 8000u);
    EXPECT_FALSE(watch.seenHung) << "judged hung during the wait";
    EXPECT_TRUE(sentDuringTheWait);
    EXPECT_TRUE(repainted) << "the splash and the launcher window repaint while the launcher waits";
    // No tick ran inside the search: its warning comes only now. The click, kept
    // before or behind the tick, sends once the search is over (behind the tick,
    // once the warning has closed).
    const size_t frameLine = IndexOf(log, kFrameLine);
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd) << "the tick sent during the wait runs after it";
    auto clickSendAt = [&] {
        log = launcher->Log();
        size_t at = log.size();
        for (size_t i = frameLine + 1; i < log.size(); ++i)
            if (log[i].rfind("Sending UDP :", 0) == 0) at = i;
        return at;
    };
    driver::Dismiss(box);
    ASSERT_TRUE(driver::WaitUntil([&] { return clickSendAt() < log.size(); }, 10000))
        << "the click during the wait sends after the hand-over's line, once the warning has closed";
    EXPECT_EQ(1, std::count(log.begin(), log.end(), std::string(kFrameLine))) << "one search, no nested one";
}

// A window of the application's runtime that never answers, there before the
// launcher: the start sequence's search shows the splash after a second of waiting.
TEST_F(Responsive, ANeverAnsweringWindowAtTheStartShowsTheSplashSoonAndNeverLooksHung) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", kNever}});
    auto application = RuntimeWindowHost();
    ASSERT_TRUE(application->Create("SunAwtFrame", "Zentrova"));
    auto launcher = Start();
    // Times since the launcher's creation, as its diagnosis file counts them.
    FILETIME creation, exited, kernel, user;
    {
        win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, launcher->pid()));
        ASSERT_TRUE(process && GetProcessTimes(process.get(), &creation, &exited, &kernel, &user));
    }
    auto sinceCreation = [&] {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        auto number = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        return static_cast<long>((number(now) - number(creation)) / 10000);
    };
    HWND form = nullptr;
    // The window comes with the first wake-up, before the search's first pause, hidden
    // until the start sequence ends.
    // The last look that found no window was before the window came, however late
    // a loaded machine lets this test see it.
    long formNotYet = 0;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            const long before = sinceCreation();
            form = driver::FindWindowOf(launcher->pid(), driver::kLauncherClass);
            if (!form) formNotYet = before;
            return form != nullptr;
        },
        20000, 5));
    const DWORD created = GetTickCount();
    HWND splash = nullptr;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
            return splash && IsWindowVisible(splash);
        },
        20000, 10));
    const DWORD splashAfter = GetTickCount() - created;
    // Not later than a second and a bit: timed below from the first wake-up by the
    // launcher's own clock, as the start sequence before it runs slowly under emulation.
    EXPECT_GE(splashAfter, 900u) << "shown once the hand-over has waited a second, not before";
    // Measured from the hand-over's first wake-up, as the diagnosis file times it
    // (from the launcher's creation), not from when this test first saw a window.
    const long splashSeen = sinceCreation();
    HungWatch watch{{form, splash}};
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            watch.Look();
            return JobProcesses().size() > 1;
        },
        30000, 200))
        << "launched after the wait";
    EXPECT_FALSE(watch.seenHung);
    ASSERT_TRUE(launcher->WaitReady());
    // The file waits for the launch; its lines keep the times they came at.
    const std::vector<DiagnosisLine> lines = DiagnosisLinesOf(launcher->pid());
    ASSERT_FALSE(lines.empty());
    long firstWakeUp = -1;
    for (const DiagnosisLine& line : lines)
        if (firstWakeUp < 0 && line.text.rfind("Sending UDP :", 0) == 0) firstWakeUp = static_cast<long>(line.ms);
    ASSERT_GE(firstWakeUp, 0) << "no wake-up in the diagnosis file";
    // The first wake-up's line comes after the window: its time counts from the
    // process's creation, not from the first line (the clock's steps allow 20 ms).
    EXPECT_GE(firstWakeUp + 20, formNotYet);
    const long afterWakeUp = splashSeen - firstWakeUp;
    EXPECT_GE(afterWakeUp, 950) << "the splash a second after the first wake-up, not before";
    // The test sees the splash some time after it comes: on a loaded machine, up to
    // most of a second; a splash at two seconds or at the next search still fails.
    EXPECT_LT(afterWakeUp, 1950) << "the splash a second after the first wake-up, not later";
    auto log = launcher->Log();
    EXPECT_TRUE(Contains(log, "No Answer : \"SunAwtFrame\" \"Zentrova\""));
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    const auto windows = driver::TopLevelWindows();
    EXPECT_EQ(1, std::count_if(windows.begin(), windows.end(), [&](const driver::WindowInfo& w) {
        return w.pid == launcher->pid() && w.className == driver::kLauncherSplashClass;
    })) << "the first tick shows no second splash";
}

class StartedTwice : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        // The application comes up only when the test says so.
        StandInSettings({{"SplashDelayMs", -1}});
    }
    int Launches() const {
        const auto images = JobProcesses();
        return static_cast<int>(std::count_if(images.begin(), images.end(), [](const std::string& image) {
            return image.size() >= 9 && lstrcmpiA(image.c_str() + image.size() - 9, "javaw.exe") == 0;
        }));
    }
};

TEST_F(StartedTwice, ASecondLauncherWaitsForTheFirstOnesApplicationAndBothEnd) {
    auto first = Start();
    Sleep(1000); // a second click on a slow machine
    auto second = Start("tesmiro-system.exe");
    ASSERT_TRUE(first->WaitReady());
    ASSERT_TRUE(second->WaitReady());
    EXPECT_EQ(1, Launches());
    auto log = second->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(kAnotherLauncher, log.back());
    EXPECT_FALSE(Contains(log, ExecuteFileLine(kJre, kDist)));
    // The second waits for the first one's application under the first one's splash.
    HWND firstSplash = nullptr;
    ASSERT_TRUE(driver::WaitUntil(
        [&] { return (firstSplash = driver::FindWindowOf(first->pid(), driver::kLauncherSplashClass)) != nullptr; }, 5000));
    {
        LauncherTicksHeld held;
        ASSERT_TRUE(held.ok());
        ASSERT_TRUE(driver::Tick(second->form(), 1));
        EXPECT_FALSE(driver::FindWindowOf(second->pid(), driver::kLauncherSplashClass)) << "no second splash";
    }
    ShowStandInSplash();
    // Long before the wait's end.
    EXPECT_TRUE(first->WaitExit(20000));
    EXPECT_TRUE(second->WaitExit(20000));
    EXPECT_EQ(1u, StandInStarts().size());
}

TEST_F(StartedTwice, FiveLaunchersStartedAtOnceLaunchOnce) {
    std::vector<std::unique_ptr<Launcher>> launchers;
    for (int i = 0; i < 5; ++i) launchers.push_back(Start(i % 2 ? "tesmiro-system.exe" : "tesmiro-setup.exe"));
    int launched = 0, waiting = 0;
    for (auto& l : launchers) {
        ASSERT_TRUE(l->WaitReady(60000));
        const auto log = l->Log();
        ASSERT_FALSE(log.empty());
        if (log.back() == kAnotherLauncher) ++waiting;
        else if (log.back().rfind("ExecuteFile ", 0) == 0) ++launched;
    }
    EXPECT_EQ(1, launched);
    EXPECT_EQ(4, waiting);
    EXPECT_EQ(1, Launches());
}

TEST_F(StartedTwice, AKilledLauncherLeavesNoClaimBehind) {
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto first = Start();
    ASSERT_TRUE(first->WaitReady());
    ASSERT_EQ(1, Launches());
    // One that waits keeps the claim's object alive: the kill leaves it abandoned.
    auto waiting = Start();
    ASSERT_TRUE(waiting->WaitReady());
    ASSERT_EQ(kAnotherLauncher, waiting->Log().back());
    first->Terminate();
    // The abandoned claim is as good as free, but the first one's application still
    // runs: a second one would be one too many.
    ASSERT_TRUE(driver::Tick(waiting->form(), 2));
    EXPECT_EQ(1, Launches());
    EXPECT_FALSE(Contains(waiting->Log(), kLetGo));
    // Once it has gone, the waiting launcher starts the application at its next tick.
    for (const StandInStart& start : StandInStarts()) {
        win::Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, start.pid));
        if (process && TerminateProcess(process.get(), 1)) WaitForSingleObject(process.get(), 5000);
    }
    ASSERT_TRUE(driver::Tick(waiting->form(), 1));
    EXPECT_TRUE(waiting->WaitLogLine(kLetGo, 20000));
    EXPECT_TRUE(WaitStandInStarts(2, 20000));
    EXPECT_EQ(1, Launches()) << "one application at a time";
}

class OtherJavaPrograms : public LauncherTest {};

// IDEs and business tools written in Java show windows of the same classes.
TEST_F(OtherJavaPrograms, AreNeitherWokenNorWaitedForNorRaisedButListed) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", kNever}});
    WindowHost other;
    const std::vector<HWND> windows = {other.Create("SunAwtFrame", "Other Java A"),
                                       other.Create("java.awt.Frame", "Other Java B"),
                                       other.Create("SunAwtDialog", "Other Java Dialog")};
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(0u, log.back().rfind("ExecuteFile ", 0)) << "launched at once, with no wait";
    for (const std::string& line : log) {
        EXPECT_NE(0u, line.rfind("Sending UDP :", 0)) << line;
        EXPECT_NE(0u, line.rfind("No Answer", 0)) << line;
    }
    // The timer's quiet searches pass them by as well.
    {
        LauncherTicksHeld held;
        ASSERT_TRUE(held.ok());
        ASSERT_TRUE(driver::Tick(launcher->form(), 3));
        ASSERT_TRUE(driver::Click(launcher->form(), "Find windows"));
        ASSERT_TRUE(launcher->WaitLogLine(kOwnWindowLine, 20000));
        log = launcher->Log();
        EXPECT_EQ(0, StandInDatagrams());
        for (const std::string& line : log) EXPECT_NE(0u, line.rfind("Sending UDP :", 0)) << line;
        EXPECT_TRUE(Contains(log, "Window : \"SunAwtFrame\" \"Other Java A\""));
        EXPECT_TRUE(Contains(log, "Window : \"java.awt.Frame\" \"Other Java B\""));
        EXPECT_TRUE(Contains(log, "Window : \"SunAwtDialog\" \"Other Java Dialog\""));
        EXPECT_EQ(windows.end(), std::find(windows.begin(), windows.end(), GetForegroundWindow()));
    }
}

} // namespace
} // namespace e2e
