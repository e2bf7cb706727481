// The stand-in application and the launcher together: found at once, or found
// when it comes up after the launch.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace e2e {
namespace {


class HandOver : public LauncherTest {
protected:
    // A start whose application shows its frame only when told (ShowStandInSplash),
    // with a window of another program of the runtime made once it has launched;
    // the launcher's own ticks held, so that only the test's arrive.
    struct BesideAnotherProgram {
        std::unique_ptr<LauncherTicksHeld> held;
        std::unique_ptr<Launcher> launcher;
        std::unique_ptr<WindowHost> other;
        HWND window = nullptr;
    };
    BesideAnotherProgram StartBesideAnotherProgram(const char* className, const char* title) {
        RegisterFakeRuntime();
        StandInSettings({{"Splash", 0}, {"SplashDelayMs", -1}});
        BesideAnotherProgram started;
        started.held = std::make_unique<LauncherTicksHeld>();
        EXPECT_TRUE(started.held->ok());
        started.launcher = Start();
        EXPECT_TRUE(started.launcher->WaitReady());
        EXPECT_TRUE(WaitStandInStarts(1, 20000));
        started.other = RuntimeWindowHost();
        started.window = started.other->Create(className, title);
        return started;
    }
    // The application, started as a user would have started it earlier, its frame up.
    std::unique_ptr<Launcher> RunningApplication() {
        StandInSettings({{"SplashDelayMs", 10}, {"SplashMs", 100}});
        auto application = std::make_unique<Launcher>("..\\jre\\bin\\javaw.exe", work_, nullptr);
        EXPECT_TRUE(driver::WaitUntil([] { return driver::FindWindowOf(0, "SunAwtFrame") != nullptr; }, 20000));
        return application;
    }
    // The launched application's frame, shown now; null when it does not come.
    HWND ShowLaunchedFrame() {
        ShowStandInSplash();
        HWND frame = nullptr;
        driver::WaitUntil([&] { return (frame = driver::FindWindowOf(StandInStarts()[0].pid, "SunAwtFrame")); }, 20000);
        return frame;
    }
};

TEST_F(HandOver, AlreadyRunningApplicationIsWokenAndNothingIsLaunched) {
    RegisterFakeRuntime();
    auto application = RunningApplication();
    ASSERT_FALSE(HasFailure());

    // Its ticks held, the launcher cannot end before the test has read its log.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Application Found", log.back());
    EXPECT_EQ("xxxx Window : \"SunAwtFrame\" \"Zentrova\"", log[log.size() - 2]);
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    EXPECT_TRUE(launcher->WaitExit(5000)) << "the first tick ends the wait";
    EXPECT_FALSE(driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass));
    EXPECT_EQ(1u, StandInStarts().size());
    EXPECT_FALSE(FileExists(work_ + "\\tesmiro.bat"));
    EXPECT_FALSE(FileExists(work_ + "\\Zentrova.lnk"));
    application->Terminate();
}

TEST_F(HandOver, ApplicationComingUpAfterTheLaunchIsFoundAndTheLauncherEnds) {
    RegisterFakeRuntime();
    // The splash stays: a tick that came only after a shorter one had gone would find the frame.
    StandInSettings({{"SplashDelayMs", 2500}, {"SplashMs", kNever}});
    // Held from the start, so that no real tick on a slow machine comes first.
    auto held = std::make_unique<LauncherTicksHeld>();
    ASSERT_TRUE(held->ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(launcher->TickUntilLogLine(kAppSplashLine, 30000));
    held.reset();
    EXPECT_TRUE(launcher->WaitExit(5000)) << "the next tick ends the launcher";
    auto records = StandInRecords();
    EXPECT_NE(records.end(), std::find_if(records.begin(), records.end(), [](const std::string& r) {
                  return r.rfind("DATAGRAM 61001 ", 0) == 0 && r.find(kWakeUpWords) != std::string::npos;
              }));
}

// The answer names no window: the launched application's own frame ends up in
// front, even when another program's window of the runtime is handed over after it.
TEST_F(HandOver, TheLaunchedApplicationsFrameEndsUpInFrontOfAnotherProgramsDialog) {
    BesideAnotherProgram started = StartBesideAnotherProgram("SunAwtDialog", "Other Java Dialog");
    ASSERT_TRUE(!HasFailure() && started.window);
    const auto& launcher = started.launcher;
    HWND dialog = started.window;
    HWND frame = ShowLaunchedFrame();
    ASSERT_TRUE(frame);
    // One tick's search: the frame (its pass comes first), then the dialog.
    ASSERT_TRUE(launcher->TickUntilLogLine("Window : \"SunAwtDialog\" \"Other Java Dialog\"", 30000));
    EXPECT_TRUE(Contains(launcher->Log(), "xxxx Window : \"SunAwtFrame\" \"Zentrova\""));
    // Raised without waiting for the windows' threads: the frame's raise, issued
    // last, takes effect last.
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(frame, dialog); }, 5000)) << "the launched application's frame lies above the dialog";
}

// With no runtime key the launcher knows no runtime: a toolkit window counts as
// the application's when its process's program is a Java runtime's javaw.exe.
TEST_F(HandOver, WithNoRuntimeKeyARunningApplicationsFrameIsFoundByItsProgramsName) {
    auto application = RunningApplication();
    ASSERT_FALSE(HasFailure());
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd) << "the missing runtime's box";
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitLogLine("Application Found", 30000));
    EXPECT_TRUE(Contains(launcher->Log(), "xxxx Window : \"SunAwtFrame\" \"Zentrova\""));
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    EXPECT_TRUE(launcher->WaitExit(10000)) << "the first tick ends the wait";
    EXPECT_TRUE(Contains(DiagnosisTextsOf(launcher->pid()), "End: handed over at tick 0, closed"));
    EXPECT_EQ(1u, StandInStarts().size()) << "nothing launched";
    application->Terminate();
}

// Another program of the runtime answers for the application before its window
// exists: that program's window comes forward, and the launcher searches on until
// the launched application's own window is raised last.
TEST_F(HandOver, AnEarlyAnswerIsFollowedByTheLaunchedApplicationsOwnWindow) {
    BesideAnotherProgram started = StartBesideAnotherProgram("SunAwtFrame", "Other Java Program");
    ASSERT_TRUE(!HasFailure() && started.window);
    const auto& launcher = started.launcher;
    HWND otherFrame = started.window;
    SetResponseState(1);
    const std::string otherLine = "xxxx Window : \"SunAwtFrame\" \"Other Java Program\"";
    ASSERT_TRUE(launcher->TickUntilLogLine(otherLine, 30000));
    // Two more ticks: the launcher searches on instead of ending.
    ASSERT_TRUE(driver::Tick(launcher->form(), 2));
    ASSERT_TRUE(launcher->Running()) << "ended on another program's window";
    HWND frame = ShowLaunchedFrame();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(launcher->TickUntilLogLine("xxxx Window : \"SunAwtFrame\" \"Zentrova\"", 30000));
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(frame, otherFrame); }, 5000))
        << "the launched application's frame lies above the other program's";
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    ASSERT_TRUE(launcher->WaitExit(10000));
    std::string end;
    for (const std::string& line : DiagnosisTextsOf(launcher->pid()))
        if (line.rfind("End:", 0) == 0) end = line;
    EXPECT_EQ(0u, end.rfind("End: handed over at tick ", 0)) << end;
    EXPECT_NE("End: handed over at tick 1, closed", end) << "the tick of the application's own window, not the first answer";
    EXPECT_EQ(1u, StandInStarts().size());
}

// The first poll comes 300 ms after the first wake-up: an application that
// answers within that time is woken once.
TEST_F(HandOver, AnApplicationAnsweringWithinTheFirstPauseIsWokenOnce) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 10}, {"SplashMs", kNever}, {"AnswerDelayMs", 150}});
    Launcher application("..\\jre\\bin\\javaw.exe", work_, nullptr);
    ASSERT_TRUE(driver::WaitUntil([] { return driver::FindWindowOf(0, kAppSplashClass); },
                                  20000));
    SetResponseState(0);
    // Its ticks held, the launcher cannot end before the test has read its log.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    std::vector<std::string> search;
    for (const std::string& line : launcher->Log())
        if (line.rfind("Registry Key", 0) != 0 && line.rfind("JavaHome", 0) != 0) search.push_back(line);
    ASSERT_EQ(3u, search.size()) << ::testing::PrintToString(search);
    EXPECT_EQ(0u, search[0].rfind("Sending UDP :", 0));
    EXPECT_EQ(kAppSplashLine, search[1]);
    EXPECT_EQ("Application Found", search[2]);
    application.Terminate();
}

// A hung application cannot freeze the launcher: restoring, raising and
// activating its window do not wait for it.
TEST_F(HandOver, AWindowWhoseThreadIsHungIsHandedOverAndTheLauncherEnds) {
    RegisterFakeRuntime();
    auto application = RuntimeWindowHost();
    ASSERT_TRUE(application->Create("SunAwtFrame", "Zentrova", SW_SHOWMINIMIZED));
    SetResponseState(1);
    application->Hang(30000);
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    const auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Application Found", log.back());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    EXPECT_TRUE(launcher->WaitExit(10000)) << "the first tick ends the wait";
}

// Windows of the application's runtime that never answer (another program run by
// the same runtime): after the first goes unanswered, the rest of that search
// gives each of them one poll.
TEST_F(HandOver, SeveralUnansweredWindowsCostOneFullWaitAndOnePollEach) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", kNever}});
    auto host = RuntimeWindowHost();
    HWND frameA = host->Create("SunAwtFrame", "Other Java A");
    HWND frameB = host->Create("SunAwtFrame", "Other Java B");
    host->Create("SunAwtDialog", "Other Java Dialog");
    std::vector<std::string> frames;
    for (const driver::WindowInfo& w : driver::TopLevelWindows())
        if (w.hwnd == frameA || w.hwnd == frameB) frames.push_back(w.title);
    ASSERT_EQ(2u, frames.size());

    // The log is read as the start sequence left it: no tick's search adds to it.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(WaitStandInStarts(1, 60000));
    ASSERT_TRUE(launcher->WaitReady());
    // The search's time on the launcher's own clock (its diagnosis lines), from its
    // first wake-up to the launch: one full wait (300 ms + 10 s), then a poll with no
    // pause for each other window. With a full wait for each it is over 30 s. The
    // launcher's start before it is left out: on a loaded machine, under emulation,
    // that alone has taken 10 s.
    unsigned long firstWakeUp = 0, launch = 0;
    for (const DiagnosisLine& line : DiagnosisLinesOf(launcher->pid())) {
        if (!firstWakeUp && line.text.rfind("Sending UDP :", 0) == 0) firstWakeUp = line.ms;
        if (line.text.rfind("ExecuteFile ", 0) == 0) launch = line.ms;
    }
    ASSERT_NE(0u, firstWakeUp);
    ASSERT_NE(0u, launch);
    EXPECT_GE(launch - firstWakeUp, 10200u);
    EXPECT_LT(launch - firstWakeUp, 20000u);

    auto log = launcher->Log();
    std::vector<std::string> search;
    for (const std::string& line : log)
        if (line.rfind("Registry Key", 0) != 0 && line.rfind("JavaHome", 0) != 0) search.push_back(line);
    // Pass 2 takes the frames in the system's order at the search, which an
    // activation after the listing above may have changed: either may come first.
    if (search.size() > 11 && search[11].find("\"" + frames[1] + "\"") != std::string::npos)
        std::swap(frames[0], frames[1]);
    std::vector<std::string> expected;
    for (int i = 0; i < 11; ++i) expected.push_back("Sending UDP :");
    expected.push_back("No Answer : \"SunAwtFrame\" \"" + frames[0] + "\"");
    expected.push_back("Sending UDP :");
    expected.push_back("No Answer : \"SunAwtFrame\" \"" + frames[1] + "\"");
    expected.push_back("Sending UDP :");
    expected.push_back("No Answer : \"SunAwtDialog\" \"Other Java Dialog\"");
    expected.push_back("Application Path =");
    expected.push_back("ExecuteFile ");
    ASSERT_EQ(expected.size(), search.size()) << ::testing::PrintToString(search);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].back() == ':' || expected[i].back() == '=' || expected[i].back() == ' ')
            EXPECT_EQ(0u, search[i].rfind(expected[i], 0)) << i << ": " << search[i];
        else
            EXPECT_EQ(expected[i], search[i]) << i;
    }
}

// Once a full wait went unanswered in the run (the other program's window of the
// same runtime at the start), later searches give the application's frame one
// poll each: it is handed over by the first search after it answers.
TEST_F(HandOver, AfterAnUnansweredFullWaitTheApplicationsFrameGetsOnePollPerSearch) {
    RegisterFakeRuntime();
    StandInSettings({{"Splash", 0}, {"SplashDelayMs", 1000}, {"AnswerDelayMs", 3000}});
    auto host = RuntimeWindowHost();
    host->Create("SunAwtFrame", "Other Java Program");
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady(40000));
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    auto held = std::make_unique<LauncherTicksHeld>();
    ASSERT_TRUE(held->ok());
    ASSERT_TRUE(launcher->TickUntilLogLine("xxxx Window : \"SunAwtFrame\" \"Zentrova\"", 30000));
    auto log = launcher->Log();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "No Answer : \"SunAwtFrame\" \"Zentrova\""))
        << "single polls before the answer, no full wait";
    held.reset();
    EXPECT_TRUE(launcher->WaitExit(10000));
}

// The running application is found however its runtime is reached: the console
// runtime java.exe as well as javaw.exe, and a second drive letter for the
// runtime's folder (subst, a mapped drive); with no runtime key, by its program's
// name. Nothing is launched.
struct ReachedCase {
    const char* name;
    // The program the application runs, as its process names it.
    std::string program;
    bool runtimeKey = true;
};

void PrintTo(const ReachedCase& c, std::ostream* out) { *out << c.name; }

class RuntimeReached : public LauncherTest, public ::testing::WithParamInterface<ReachedCase> {};

TEST_P(RuntimeReached, TheRunningApplicationIsFoundAndNothingLaunched) {
    const ReachedCase& c = GetParam();
    if (c.runtimeKey) RegisterFakeRuntime();
    // R: is the runtime's folder under a second letter (scripts/wine-session.sh).
    ASSERT_TRUE(FileExists(c.program)) << c.program;
    WindowHost application(c.program);
    ASSERT_TRUE(application.Create("SunAwtFrame", "Zentrova"));
    SetResponseState(1);
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    if (c.runtimeKey) {
        ASSERT_TRUE(launcher->WaitReady());
    } else {
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        ASSERT_TRUE(box.hwnd) << "the missing runtime's box";
        driver::Dismiss(box);
        ASSERT_TRUE(launcher->WaitLogLine("Application Found", 30000));
    }
    const auto log = launcher->Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ("xxxx Window : \"SunAwtFrame\" \"Zentrova\"", log[log.size() - 2]);
    EXPECT_EQ("Application Found", log.back());
    EXPECT_TRUE(StandInStarts().empty());
}

INSTANTIATE_TEST_SUITE_P(HandOverReached, RuntimeReached,
                         ::testing::Values(ReachedCase{"ConsoleRuntime", kJre + std::string("\\bin\\java.exe")},
                                           ReachedCase{"SecondDriveLetter", "R:\\bin\\javaw.exe"},
                                           ReachedCase{"SecondDriveLetterConsole", "R:\\bin\\java.exe"},
                                           ReachedCase{"NoRuntimeKeyConsoleRuntime", kJre + std::string("\\bin\\java.exe"), false}),
                         [](const ::testing::TestParamInfo<ReachedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
