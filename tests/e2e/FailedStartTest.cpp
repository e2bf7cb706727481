// When the application does not come up: the user is told at once, the claim is
// let go so that the next start launches, late input cannot undo the wait, and
// no box of the launcher lies under its splash or leaves the launcher window disabled.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>

namespace e2e {
namespace {

bool WaitProcessEnd(DWORD pid, int timeoutMs) {
    win::Handle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    return !process || WaitForSingleObject(process.get(), static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

// The texts of the diagnosis file's lines, headers left out.
std::vector<std::string> DiagnosisTexts() {
    std::vector<std::string> texts;
    for (const DiagnosisLine& line : DiagnosisLines()) texts.push_back(line.text);
    return texts;
}

class FailedStart : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        DeleteFileA(DiagnosisFilePath().c_str());
        RegisterFakeRuntime();
    }
    // A launcher whose start sequence has launched the stand-in application.
    std::unique_ptr<Launcher> StartLaunched() {
        // Counted before the start: the launch may come before the window is ready.
        const size_t starts = StandInStarts().size();
        auto launcher = Start();
        EXPECT_TRUE(launcher->WaitReady(40000));
        EXPECT_TRUE(WaitStandInStarts(starts + 1, 20000));
        return launcher;
    }
};

struct EndCase {
    const char* name;
    int exitCodeSetting; // the stand-in's ExitCode: negative for 0x80000000 and above
    const char* told;    // the box's text, or null: nothing is told
};

class ApplicationEnds : public FailedStart, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ApplicationEnds, WhileItStartsIsToldInOneBoxAndTheLauncherEnds) {
    const EndCase& c = GetParam();
    StandInSettings({{"SplashDelayMs", kNever}, {"LifetimeMs", 300}, {"ExitCode", c.exitCodeSetting}});
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    // The launcher's own ticks held: the test's first tick after the end is the one
    // that must tell, however slowly a loaded machine runs.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(WaitProcessEnd(StandInStarts()[0].pid, 20000));
    if (!c.told) {
        // An application may hand itself over to an instance of its own and end well.
        ASSERT_TRUE(driver::Tick(launcher->form(), 3, 5000)) << "a tick opened a box";
        EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd);
        EXPECT_TRUE(launcher->Running());
        for (const std::string& line : DiagnosisTexts()) EXPECT_NE(0u, line.rfind("End:", 0)) << line;
        return;
    }
    driver::TickNoWait(launcher->form(), 1);
    driver::MessageBoxInfo box = launcher->WaitMessageBox(10000);
    ASSERT_TRUE(box.hwnd) << "told at the first tick after its end";
    EXPECT_EQ(c.told, box.text);
    EXPECT_EQ("tesmiro-setup", box.caption);
    HWND splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
    EXPECT_FALSE(splash && IsWindowVisible(splash)) << "the splash goes before the box";
    EXPECT_FALSE(IsIconic(launcher->form())) << "the window is restored first";
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitExit(5000)) << "nothing is left on the screen after the box";
    const auto lines = DiagnosisTexts();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(c.told, lines[lines.size() - 2]);
    const std::string code = std::string(c.told).substr(std::string(c.told).rfind(' ') + 1);
    EXPECT_EQ("End: application ended with exit code " + code + ", closed", lines.back());
}

INSTANTIATE_TEST_SUITE_P(
    ExitCodes, ApplicationEnds,
    ::testing::Values(EndCase{"One", 1, "Application Not Started: the application ended with exit code 1"},
                      // The code that STILL_ACTIVE also means: the process's end is known from its handle.
                      EndCase{"StillActive", 259, "Application Not Started: the application ended with exit code 259"},
                      EndCase{"Crash", -1073741819,
                              "Application Not Started: the application ended with exit code 0xC0000005"},
                      EndCase{"ZeroKeepsWaiting", 0, nullptr}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The next start after a failed one launches, whether it comes while the first
// launcher shows its box or was waiting already.
TEST_F(FailedStart, ASecondStartWhileTheFirstShowsItsBoxLaunches) {
    StandInSettings({{"SplashDelayMs", kNever}, {"LifetimeMs", 300}, {"ExitCode", 1}});
    auto first = Start();
    ASSERT_TRUE(first->WaitReady());
    ASSERT_TRUE(first->WaitMessageBox().hwnd);
    auto second = Start("tesmiro-system.exe");
    ASSERT_TRUE(second->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    EXPECT_TRUE(Contains(second->Log(), ExecuteFileLine(kJre, kDist)));
}

TEST_F(FailedStart, ALauncherWaitingForTheFirstLaunchesOnceThatApplicationHasEnded) {
    // The test ends the first application once the second launcher waits: a lifetime
    // of its own could run out first on a loaded machine.
    StandInSettings({{"SplashDelayMs", kNever}, {"LifetimeMs", kNever}, {"ExitCode", 1}});
    auto first = StartLaunched();
    ASSERT_FALSE(HasFailure());
    auto second = Start("tesmiro-system.exe");
    ASSERT_TRUE(second->WaitReady());
    ASSERT_EQ(kAnotherLauncher, second->Log().back());
    ASSERT_TRUE(driver::WaitUntil([] { return driver::EndStandInApplications() == 1; }, 20000));
    ASSERT_TRUE(second->WaitLogLine(kLetGo, 20000));
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    const auto log = second->Log();
    EXPECT_TRUE(Contains(log, ExecuteFileLine(kJre, kDist)));
    EXPECT_EQ(1u, std::count(log.begin(), log.end(), std::string(kLetGo)));
    EXPECT_FALSE(Contains(first->Log(), kLetGo));
    EXPECT_TRUE(first->WaitMessageBox().hwnd) << "the first tells of its application's end";
}

TEST_F(FailedStart, ALauncherKeptOpenAfterItsHandOverBlocksNoLaterStart) {
    WriteFileBytes(work_ + "\\abc.txt", "");
    // The test ends the application once the first launcher has handed it over: a
    // lifetime of its own could run out before a loaded launcher had found it.
    StandInSettings({{"SplashDelayMs", 300}, {"LifetimeMs", kNever}});
    auto first = StartLaunched();
    ASSERT_FALSE(HasFailure());
    driver::MessageBoxInfo warning = first->WaitMessageBox(30000);
    ASSERT_EQ("I am not closing automatically because file \"abc.txt\" exists", warning.text);
    ASSERT_TRUE(driver::WaitUntil([] { return driver::EndStandInApplications() == 1; }, 20000));
    ASSERT_TRUE(WaitProcessEnd(StandInStarts()[0].pid, 20000));
    SetResponseState(0);
    auto second = Start();
    ASSERT_TRUE(second->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    EXPECT_EQ(ExecuteFileLine(kJre, kDist), second->Log().back());
    EXPECT_TRUE(first->Running()) << "the first is still kept open";
}

// A "start from registy" that launches nothing leaves the wait for the
// application launched before it.
TEST_F(FailedStart, ARefusedStartDuringTheWaitStillHandsTheApplicationOver) {
    // The splash stays: gone after the usual 1.5 s, a late tick finds only the frame.
    StandInSettings({{"SplashDelayMs", -1}, {"SplashMs", kNever}});
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_EQ("Application Not Started: JavaHome is empty", box.text);
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    ASSERT_TRUE(launcher->WaitLogLine("Application Not Started: JavaHome is empty", 5000));
    ShowStandInSplash();
    ASSERT_TRUE(launcher->TickUntilLogLine(kAppSplashLine, 30000)) << "the wait went on";
    driver::TickNoWait(launcher->form());
    ASSERT_TRUE(launcher->WaitExit(10000));
    const auto lines = DiagnosisTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines.back().rfind("End: handed over at tick ", 0)) << lines.back();
    EXPECT_EQ(1u, StandInStarts().size());
}

// A click that arrives during the hand-over's wait, behind a tick that ends the
// run, is dropped: nothing of it follows the end line.
TEST_F(FailedStart, AStartClickHeldPastTheClosingTickNeverRuns) {
    StandInSettings({{"SplashDelayMs", -1}, {"AnswerDelayMs", 3000}});
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    ShowStandInSplash();
    ASSERT_TRUE(driver::WaitUntil([] { return driver::FindWindowOf(0, kAppSplashClass) != nullptr; }, 10000));
    driver::TickNoWait(launcher->form());
    ASSERT_TRUE(driver::WaitUntil([&] { return StandInDatagrams() > 0; }, 10000)) << "the hand-over waits";
    driver::TickNoWait(launcher->form());
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    ASSERT_TRUE(launcher->WaitExit(20000));
    const auto lines = DiagnosisTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("End: handed over at tick 1, closed", lines.back());
    EXPECT_EQ(1u, StandInStarts().size());
}

// Other programs of the application's own runtime: after the start's one full
// wait, every later search gives each of their windows a single poll (one wake-up).
TEST_F(FailedStart, OtherProgramsOfTheRuntimeCostOneFullWaitPerRun) {
    StandInSettings({{"SplashDelayMs", kNever}, {"Answer", 0}});
    auto other = RuntimeWindowHost();
    for (const char* title : {"Other 1", "Other 2", "Other 3"}) ASSERT_TRUE(other->Create("SunAwtFrame", title));
    SetResponseState(0);
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto wakeUps = [&] {
        const auto log = launcher->Log();
        return std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Sending UDP :", 0) == 0; });
    };
    EXPECT_EQ(11 + 1 + 1, wakeUps()) << "the start: one full wait, then one poll each";
    for (int tick = 1; tick <= 2; ++tick) {
        ASSERT_TRUE(driver::Tick(launcher->form(), 1));
        EXPECT_EQ(13 + 3 * tick, wakeUps()) << "tick " << tick << ": the three windows, one poll each, none a full wait";
    }
}

// Only the newest launch is watched: after "start from registy" launched again,
// the end of the first application goes untold, the end of the second is told.
TEST_F(FailedStart, TheNewestLaunchIsTheOneWatched) {
    StandInSettings({{"SplashDelayMs", kNever}, {"Answer", 0}});
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    auto end = [&](DWORD pid, UINT code) {
        win::Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        return process && TerminateProcess(process.get(), code) &&
               WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0;
    };
    ASSERT_TRUE(end(StandInStarts()[0].pid, 1));
    ASSERT_TRUE(driver::Tick(launcher->form(), 2, 5000)) << "a tick opened a box for the first application";
    ASSERT_TRUE(end(StandInStarts()[1].pid, 3));
    driver::TickNoWait(launcher->form(), 1);
    driver::MessageBoxInfo box = launcher->WaitMessageBox(5000);
    ASSERT_TRUE(box.hwnd) << "the second application's end went untold";
    EXPECT_EQ("Application Not Started: the application ended with exit code 3", box.text);
    driver::Dismiss(box);
    EXPECT_TRUE(launcher->WaitExit(5000));
}

struct BoxCase {
    const char* name;
    const char* text;
};

class BoxesAboveTheSplash : public FailedStart, public ::testing::WithParamInterface<BoxCase> {};

// EnumWindows lists top-level windows from the top: the box comes before the splash.
TEST_P(BoxesAboveTheSplash, EveryBoxLiesAboveTheSplashAndLeavesTheWindowEnabled) {
    const BoxCase& c = GetParam();
    const std::string name = c.name;
    if (name == "KeepOpenWarning") WriteFileBytes(work_ + "\\abc.txt", "");
    StandInSettings({{"SplashDelayMs", kNever}});
    auto launcher = StartLaunched();
    ASSERT_FALSE(HasFailure());
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    HWND splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
    ASSERT_TRUE(splash && IsWindowVisible(splash));
    if (name == "KeepOpenWarning") {
        ASSERT_TRUE(driver::Tick(launcher->form(), 99));
        driver::TickNoWait(launcher->form());
    } else {
        if (name == "NotStarted") WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
        else WriteRuntimeKey(kKey14, {Dword("Bad", 1)});
        ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    }
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(c.text, box.text);
    const auto windows = driver::TopLevelWindows();
    auto at = [&](HWND w) {
        return std::find_if(windows.begin(), windows.end(), [&](const driver::WindowInfo& i) { return i.hwnd == w; }) -
               windows.begin();
    };
    // Kept open, the launcher takes the splash away before its warning.
    const bool splashStays = name != "KeepOpenWarning";
    if (splashStays) {
        EXPECT_LT(at(box.hwnd), at(splash)) << "the box lies under the splash";
    }
    EXPECT_EQ(splashStays, IsWindowVisible(splash) != FALSE) << "the splash stays for the other boxes";
    EXPECT_TRUE(GetWindowLongPtrA(box.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST)
        << "always on top: another launcher's splash, shown later, goes under it";
    EXPECT_FALSE(IsWindowEnabled(launcher->form())) << "the launcher window takes no input under the box";
    driver::Dismiss(box);
    // A click sent as BM_CLICK reaches a disabled window too: only this shows it.
    EXPECT_TRUE(driver::WaitUntil([&] { return IsWindowEnabled(launcher->form()) != FALSE; }, 5000))
        << "the launcher window stays disabled after the box";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxesAboveTheSplash,
    ::testing::Values(BoxCase{"KeepOpenWarning", "I am not closing automatically because file \"abc.txt\" exists"},
                      BoxCase{"NotStarted", "Application Not Started: JavaHome is empty"},
                      BoxCase{"DefaultDisplay", "Invalid data type for 'Bad'"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
