// The running-instance search and hand-over, with windows the test creates.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>
#include <iterator>

namespace e2e {
namespace {

const char* kHeader = "################################ Searching for windows ################################";

class Search : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        // Launched, but shows nothing and never answers: the test sets the answer.
        StandInSettings({{"SplashDelayMs", kNever}, {"Answer", 0}, {"LifetimeMs", standInLifetimeMs_}});
        launcher_ = Start();
        ASSERT_TRUE(launcher_->WaitReady());
        if (keepOpen_) {
            // Kept open after the warning: the timer is off, so only the test's searches run.
            WriteFileBytes(work_ + "\\abc.txt", "");
            driver::TickNoWait(launcher_->form(), driver::kEndingTick);
            driver::MessageBoxInfo box = launcher_->WaitMessageBox();
            ASSERT_TRUE(box.hwnd);
            driver::Dismiss(box);
            ASSERT_TRUE(launcher_->WaitNoMessageBox());
        }
        ASSERT_TRUE(launcher_->WaitLogLine(ExecuteFileLine(kJre, kDist), 5000));
    }
    // Runs a verbose search and returns the log from its header on.
    std::vector<std::string> FindWindows(int timeoutMs = 20000) {
        EXPECT_TRUE(driver::Click(launcher_->form(), "Find windows"));
        std::vector<std::string> log;
        // The listing of the launcher's own window comes last but one at most; wait for it.
        driver::WaitUntil(
            [&] {
                log = launcher_->Log();
                return std::find(log.begin(), log.end(), kOwnWindowLine) != log.end();
            },
            timeoutMs, 100);
        auto header = std::find(log.begin(), log.end(), kHeader);
        EXPECT_NE(log.end(), header);
        return std::vector<std::string>(header, log.end());
    }
    static std::vector<std::string> WithoutSends(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("Sending UDP :", 0) != 0) out.push_back(l);
        return out;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    static size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
    std::unique_ptr<Launcher> launcher_;
    WindowHost host_;
    bool keepOpen_ = true;
    // How long the launched stand-in lives: its default, unless a test ends it at once.
    int standInLifetimeMs_ = 120000;
};

// Both frame classes of the second pass; the frame was minimised, as a user leaves it.
class SearchFrames : public Search, public ::testing::WithParamInterface<const char*> {};

TEST_P(SearchFrames, SplashPassBeforeFramePassAndTheFrameIsRestoredInFront) {
    const std::string frameClass = GetParam();
    auto application = RuntimeWindowHost();
    HWND frame = application->Create(frameClass, "Zentrova Frame", SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(frame));
    HWND splash = application->Create(kAppSplashClass, "Zentrova Splash");
    SetResponseState(1);
    auto log = FindWindows();
    const std::string splashLine = std::string("Window : \"") + kAppSplashClass + "\" \"Zentrova Splash\"";
    const std::string frameLine = "xxxx Window : \"" + frameClass + "\" \"Zentrova Frame\"";
    ASSERT_LT(IndexOf(log, splashLine), IndexOf(log, frameLine));
    ASSERT_LT(IndexOf(log, frameLine), log.size());
    // Exactly one wake-up (one log line) before each window's line when the answer is already there.
    EXPECT_EQ(0u, log[1].rfind("Sending UDP :", 0));
    EXPECT_EQ(splashLine, log[2]);
    EXPECT_EQ(0u, log[3].rfind("Sending UDP :", 0));
    EXPECT_EQ(frameLine, log[4]);
    // Restored, raised and activated without waiting for the application: each
    // takes effect once the application's thread gets to it.
    auto frameAbove = [&] {
        auto windows = driver::TopLevelWindows();
        auto z = [&](HWND h) {
            return std::find_if(windows.begin(), windows.end(), [&](const driver::WindowInfo& w) { return w.hwnd == h; });
        };
        return z(frame) < z(splash);
    };
    EXPECT_TRUE(driver::WaitUntil(frameAbove, 5000)) << "the frame, handed over last, lies above the splash";
    EXPECT_TRUE(driver::WaitUntil([&] { return !IsIconic(frame); }, 5000)) << "restored";
    EXPECT_TRUE(driver::WaitUntil([&] { return frame == GetForegroundWindow(); }, 5000));
}
INSTANTIATE_TEST_SUITE_P(Search, SearchFrames, ::testing::Values("SunAwtFrame", "java.awt.Frame"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'S' ? "SunAwtFrame" : "JavaAwtFrame");
                         });

TEST_F(Search, WhatIsNeitherHandedOverNorListed) {
    host_.Create("SunAwtFrame", "");                 // untitled
    host_.Create("SunAwtToolkit", "Toolkit");        // the toolkit's own window
    // Not the class, by letter case (a class no other test of this process registers:
    // window classes themselves are matched without regard to case).
    host_.Create("JAVA.AWT.FRAME", "Case differs");
    host_.Create("TesmiroOther", std::string(100, 'T'));
    // Class names are read up to 99 characters.
    const std::string class99 = "TesmiroLong" + std::string(88, 'c'), class130 = "TesmiroLonger" + std::string(117, 'c');
    host_.Create(class99, "Long class");
    host_.Create(class130, "Longer class");
    SetResponseState(1);
    auto log = FindWindows();
    EXPECT_EQ(0, Count(log, "Sending UDP :"));
    EXPECT_EQ(0, Count(log, "xxxx Window"));
    EXPECT_EQ(0, Count(log, "Window : \"SunAwtToolkit\""));
    EXPECT_EQ(1, Count(log, "Window : \"JAVA.AWT.FRAME\" \"Case differs\""));
    EXPECT_EQ(1, Count(log, "Window : \"TesmiroOther\" \"" + std::string(79, 'T') + "\""));
    EXPECT_EQ(1, Count(log, "Window : \"" + class99 + "\" \"Long class\""));
    EXPECT_EQ(1, Count(log, "Window : \"" + class130.substr(0, 99) + "\" \"Longer class\""));
    EXPECT_EQ(1, Count(log, kOwnWindowLine));
}

TEST_F(Search, EveryMatchingWindowIsHandedOverInListOrderAndMinusOneCounts) {
    auto application = RuntimeWindowHost();
    HWND first = application->Create("SunAwtFrame", "One");
    HWND second = application->Create("SunAwtFrame", "Two");
    application->Create("SunAwtDialog", "Dialog");
    SetResponseState(-1);
    auto log = WithoutSends(FindWindows());
    ASSERT_GE(log.size(), 4u);
    std::vector<std::string> order;
    // List order is the enumeration order when the search ran; the hand-overs since
    // raised each window in turn (the dialog last), so the order now is the reverse.
    driver::WaitUntil(
        [&] {
            order.clear();
            for (const driver::WindowInfo& w : driver::TopLevelWindows())
                if (w.hwnd == first || w.hwnd == second)
                    order.push_back("xxxx Window : \"SunAwtFrame\" \"" + w.title + "\"");
            return order.size() == 2 && order[0] == log[2];
        },
        5000);
    std::reverse(order.begin(), order.end());
    ASSERT_EQ(2u, order.size());
    EXPECT_EQ(order[0], log[1]);
    EXPECT_EQ(order[1], log[2]);
    EXPECT_EQ("Window : \"SunAwtDialog\" \"Dialog\"", log[3]);
}

// The application's splash class always gets the full wait, even after another
// window of the same search went unanswered.
TEST_F(Search, TheSplashClassGetsTheFullWaitAfterAnUnansweredWindow) {
    host_.Create(kAppSplashClass, "Splash One");
    host_.Create(kAppSplashClass, "Splash Two");
    SetResponseState(0);
    // The log cannot be read while the search runs; the stand-in application
    // counts the wake-ups (two datagrams each) as they arrive.
    auto datagrams = [&] { return Count(StandInRecords(), "DATAGRAM "); };
    const int before = datagrams();
    ASSERT_TRUE(driver::Click(launcher_->form(), "Find windows"));
    // The first window's full wait (eleven wake-ups), then three of the second's
    // own: a one-poll wait would have given it up after its first.
    ASSERT_TRUE(driver::WaitUntil([&] { return datagrams() - before >= 2 * (11 + 3); }, 30000, 50))
        << datagrams() - before << " datagrams";
    SetResponseState(1);
    std::vector<std::string> log;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            log = launcher_->Log();
            return Count(log, std::string("Window : \"") + kAppSplashClass + "\"") == 2;
        },
        20000, 100));
    ASSERT_EQ(1, Count(log, "No Answer : ")) << ::testing::PrintToString(log);
    const auto noAnswer = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("No Answer : ", 0) == 0;
    });
    const std::string first = noAnswer->find("Splash One") != std::string::npos ? "Splash One" : "Splash Two";
    const std::string second = first == "Splash One" ? "Splash Two" : "Splash One";
    EXPECT_EQ(std::string("No Answer : \"") + kAppSplashClass + "\" \"" + first + "\"", *noAnswer);
    const size_t secondHandedOver = IndexOf(log, std::string("Window : \"") + kAppSplashClass + "\" \"" + second + "\"");
    EXPECT_LT(IndexOf(log, *noAnswer), secondHandedOver);
    // The answer names no window: the one polled before it is handed over too, after it.
    EXPECT_LT(secondHandedOver, IndexOf(log, std::string("Window : \"") + kAppSplashClass + "\" \"" + first + "\""));
}

// A minimised window comes back as it was before: restored, not shown normal, so
// one that was maximised is maximised again.
TEST_F(Search, AHiddenWindowIsHandedOverButStaysHiddenAndAMinimisedOneIsRestored) {
    auto application = RuntimeWindowHost();
    HWND hidden = application->Create("SunAwtFrame", "Hidden Frame", SW_HIDE);
    HWND minimised = application->Create("SunAwtDialog", "Minimised Dialog", SW_SHOWMINIMIZED);
    HWND maximised = application->Create("SunAwtDialog", "Maximised Dialog", SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(maximised));
    ShowWindowAsync(maximised, SW_MINIMIZE);
    ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(maximised) != FALSE; }, 5000));
    ASSERT_TRUE(IsIconic(minimised));
    SetResponseState(1);
    auto log = FindWindows();
    EXPECT_LT(IndexOf(log, "xxxx Window : \"SunAwtFrame\" \"Hidden Frame\""), log.size()) << "handed over";
    EXPECT_LT(IndexOf(log, "Window : \"SunAwtDialog\" \"Minimised Dialog\""), log.size());
    EXPECT_LT(IndexOf(log, "Window : \"SunAwtDialog\" \"Maximised Dialog\""), log.size());
    EXPECT_TRUE(driver::WaitUntil([&] { return !IsIconic(minimised) && IsWindowVisible(minimised); }, 5000));
    EXPECT_TRUE(driver::WaitUntil([&] { return !IsIconic(maximised) && IsZoomed(maximised); }, 5000))
        << "maximised again, as before it was minimised";
    // The restore above has taken effect: had the hidden one been shown, that would have too.
    EXPECT_FALSE(IsWindowVisible(hidden));
}

// A single poll after another window went unanswered proves nothing, and a
// window silent through its full wait may be the application's own, only slow:
// both are polled again by a later search and handed over once they answer.
TEST_F(Search, WindowsThatWentUnansweredAreHandedOverWhenTheyAnswerLater) {
    auto application = RuntimeWindowHost();
    application->Create(kAppSplashClass, "Zentrova Splash"); // first, and never answering: the full wait
    application->Create("SunAwtFrame", "Zentrova Frame");
    SetResponseState(0);
    ASSERT_TRUE(driver::Click(launcher_->form(), "Find windows"));
    ASSERT_TRUE(launcher_->WaitLogLine("No Answer : \"SunAwtFrame\" \"Zentrova Frame\"", 30000));
    ASSERT_TRUE(launcher_->WaitLogLine(kOwnWindowLine, 10000));
    SetResponseState(1);
    const size_t firstSearch = launcher_->Log().size();
    ASSERT_TRUE(driver::Click(launcher_->form(), "Find windows"));
    std::vector<std::string> log;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            log = launcher_->Log();
            log.erase(log.begin(), log.begin() + static_cast<long>(std::min(firstSearch, log.size())));
            return Count(log, "Window : \"" + std::string(driver::kLauncherClass) + "\"") == 1;
        },
        20000, 100));
    const std::string splashLine = "Window : \"" + kAppSplashClass + "\" \"Zentrova Splash\"";
    const std::string frameLine = "xxxx Window : \"SunAwtFrame\" \"Zentrova Frame\"";
    EXPECT_EQ(1, Count(log, frameLine));
    EXPECT_EQ(1, Count(log, splashLine)) << "handed over, and then not listed as the window in the way";
    EXPECT_EQ(2, Count(log, "Sending UDP :")) << "one poll each: no second full wait";
    EXPECT_LT(std::find(log.begin(), log.end(), splashLine), std::find(log.begin(), log.end(), frameLine))
        << "the splash first, as its pass comes first";
}

// The bounded wait is a full one: a wake-up, 300 ms, then ten more a second apart.
TEST_F(Search, AWindowThatNeverAnswersHoldsTheSearchForTenSeconds) {
    auto application = RuntimeWindowHost();
    application->Create("SunAwtFrame", "Silent");
    SetResponseState(0);
    const std::string noAnswer = "No Answer : \"SunAwtFrame\" \"Silent\"";
    ASSERT_TRUE(driver::Click(launcher_->form(), "Find windows"));
    ASSERT_TRUE(launcher_->WaitLogLine(noAnswer, 30000));
    // Timed on the launcher's own clock (its diagnosis lines), from the window's
    // first wake-up to its "No Answer": 300 ms and ten polls a second apart. A loaded
    // machine delays what this test sees, not the launcher's timers.
    const std::vector<DiagnosisLine> own = DiagnosisLinesOf(launcher_->pid());
    const auto answer = std::find_if(own.begin(), own.end(), [&](const DiagnosisLine& l) { return l.text == noAnswer; });
    ASSERT_NE(own.end(), answer);
    auto firstWakeUp = answer;
    while (firstWakeUp != own.begin() && std::prev(firstWakeUp)->text.rfind("Sending UDP :", 0) == 0) --firstWakeUp;
    ASSERT_EQ(11, answer - firstWakeUp) << "a wake-up and ten more polls";
    const unsigned long held = answer->ms - firstWakeUp->ms;
    EXPECT_GE(held, 10200u);
    EXPECT_LT(held, 15000u);
}

// The launched application ends well at once (a hand-over to an instance of its
// own): the launcher then waits for any window of the runtime.
class SearchWhileWaiting : public Search {
protected:
    void SetUp() override {
        keepOpen_ = false;
        standInLifetimeMs_ = 1;
        Search::SetUp();
        ASSERT_TRUE(driver::WaitUntil(
            [&] {
                for (const std::string& image : JobProcesses())
                    if (image.find("javaw.exe") != std::string::npos) return false;
                return true;
            },
            20000))
            << "the launched application has ended";
    }
};

TEST_F(SearchWhileWaiting, AWindowThatWentUnansweredGetsOnePollPerSearchAndIsHandedOverOnceItAnswers) {
    // The test counts every tick: the launcher's own timer is held before the window
    // comes, or a tick of its own could start the first search and take the test's.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto application = RuntimeWindowHost();
    ASSERT_TRUE(application->Create("SunAwtFrame", "Slow Java"));
    // The first tick's quiet search finds it; the hand-over gives up after ten more wake-ups.
    ASSERT_TRUE(driver::Tick(launcher_->form(), 1));
    auto log = launcher_->Log();
    EXPECT_EQ(1, Count(log, "No Answer : \"SunAwtFrame\" \"Slow Java\""));
    EXPECT_EQ(11, Count(log, "Sending UDP :")) << "the first wake-up and ten more";
    EXPECT_EQ(0, Count(log, "xxxx Window"));
    // Not found, so the wait goes on; each later search polls it once.
    ASSERT_TRUE(driver::Tick(launcher_->form(), 2));
    EXPECT_TRUE(launcher_->Running());
    log = launcher_->Log();
    EXPECT_EQ(13, Count(log, "Sending UDP :")) << "one wake-up a tick, no second full wait";
    EXPECT_EQ(3, Count(log, "No Answer : \"SunAwtFrame\" \"Slow Java\""));
    // The application was only slow: its answer comes, the next search hands it over.
    SetResponseState(1);
    ASSERT_TRUE(driver::Tick(launcher_->form(), 1));
    EXPECT_TRUE(launcher_->WaitLogLine("xxxx Window : \"SunAwtFrame\" \"Slow Java\"", 10000));
    ASSERT_TRUE(driver::Tick(launcher_->form(), 1));
    EXPECT_TRUE(launcher_->WaitExit(10000)) << "the next tick ends the wait";
}

} // namespace
} // namespace e2e
