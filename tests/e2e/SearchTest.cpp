// The running-instance search and hand-over, with windows the test creates.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>

namespace e2e {
namespace {

const char* kSplash = "kardven.r3n.zentrova.util.SplashScreen";
const char* kHeader = "################################ Searching for windows ################################";

class Search : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        // Launched, but shows nothing and never answers: the test sets the answer.
        StandInSettings({{"SplashDelayMs", 600000}, {"Answer", 0}});
        launcher_ = Start();
        ASSERT_TRUE(launcher_->WaitReady());
        ASSERT_TRUE(launcher_->WaitLogLine(std::string("ExecuteFile ") + kJre +
                                               "\\bin\\javaw.exe -classpath LIB\\Zentrova.jar "
                                               "kardven.r3n.zentrova.application.Application  (in " + kDist + ")",
                                           5000));
    }
    // Runs a verbose search and returns the log from its header on.
    std::vector<std::string> FindWindows(int timeoutMs = 20000) {
        EXPECT_TRUE(driver::Click(launcher_->form(), "Find windows"));
        std::vector<std::string> log;
        // The listing of the launcher's own window comes last but one at most; wait for it.
        driver::WaitUntil(
            [&] {
                log = launcher_->Log();
                return std::find(log.begin(), log.end(), "Window : \"TForm1\" \"Please Wait....\"") != log.end();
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
};

TEST_F(Search, SplashPassBeforeFramePassAndTheFrameEndsInFront) {
    HWND frame = host_.Create("SunAwtFrame", "Zentrova Frame");
    HWND splash = host_.Create(kSplash, "Zentrova Splash");
    SetResponseState(1);
    auto log = FindWindows();
    const std::string splashLine = std::string("Window : \"") + kSplash + "\" \"Zentrova Splash\"";
    const std::string frameLine = "xxxx Window : \"SunAwtFrame\" \"Zentrova Frame\"";
    ASSERT_LT(IndexOf(log, splashLine), IndexOf(log, frameLine));
    ASSERT_LT(IndexOf(log, frameLine), log.size());
    // Exactly one wake-up (one log line) before each window's line when the answer is already there.
    EXPECT_EQ(0u, log[1].rfind("Sending UDP :", 0));
    EXPECT_EQ(splashLine, log[2]);
    EXPECT_EQ(0u, log[3].rfind("Sending UDP :", 0));
    EXPECT_EQ(frameLine, log[4]);
    auto windows = driver::TopLevelWindows();
    auto z = [&](HWND h) {
        return std::find_if(windows.begin(), windows.end(), [&](const driver::WindowInfo& w) { return w.hwnd == h; });
    };
    EXPECT_LT(z(frame), z(splash)) << "the frame, handed over last, lies above the splash";
    EXPECT_FALSE(IsIconic(frame));
}

TEST_F(Search, WhatIsNeitherHandedOverNorListed) {
    host_.Create("SunAwtFrame", "");                 // untitled
    host_.Create("SunAwtToolkit", "Toolkit");        // the toolkit's own window
    host_.Create("sunawtframe", "Case differs");     // not the class, by letter case
    host_.Create("TesmiroOther", std::string(100, 'T'));
    SetResponseState(1);
    auto log = FindWindows();
    EXPECT_EQ(0, Count(log, "Sending UDP :"));
    EXPECT_EQ(0, Count(log, "xxxx Window"));
    EXPECT_EQ(0, Count(log, "Window : \"SunAwtToolkit\""));
    EXPECT_EQ(1, Count(log, "Window : \"sunawtframe\" \"Case differs\""));
    EXPECT_EQ(1, Count(log, "Window : \"TesmiroOther\" \"" + std::string(79, 'T') + "\""));
    EXPECT_EQ(1, Count(log, "Window : \"TForm1\" \"Please Wait....\""));
    // Quiet search: nothing at all.
    launcher_->Log();
    driver::Tick(launcher_->form(), 1);
    Sleep(700);
    EXPECT_TRUE(launcher_->Running());
}

TEST_F(Search, EveryMatchingWindowIsHandedOverInListOrderAndMinusOneCounts) {
    HWND first = host_.Create("SunAwtFrame", "One");
    HWND second = host_.Create("SunAwtFrame", "Two");
    host_.Create("SunAwtDialog", "Dialog");
    SetResponseState(-1);
    auto log = WithoutSends(FindWindows());
    std::vector<std::string> order;
    for (const driver::WindowInfo& w : driver::TopLevelWindows())
        if (w.hwnd == first || w.hwnd == second) order.push_back("xxxx Window : \"SunAwtFrame\" \"" + w.title + "\"");
    // List order is the enumeration order when the search ran; the hand-overs since
    // raised each window in turn, so the order now is the reverse.
    std::reverse(order.begin(), order.end());
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(order[0], log[1]);
    EXPECT_EQ(order[1], log[2]);
    EXPECT_EQ("Window : \"SunAwtDialog\" \"Dialog\"", log[3]);
    // Found: the next tick ends the wait.
    driver::Tick(launcher_->form(), 1);
    EXPECT_TRUE(launcher_->WaitExit(10000));
}

TEST_F(Search, AWindowThatNeverAnswersIsGivenUpAndNotHandedOverAgain) {
    host_.Create("SunAwtFrame", "Foreign Java");
    const DWORD started = GetTickCount();
    auto log = FindWindows(30000);
    const DWORD took = GetTickCount() - started;
    EXPECT_EQ(11, Count(log, "Sending UDP :")) << "the first wake-up and ten more";
    EXPECT_EQ(1, Count(log, "No Answer : \"SunAwtFrame\" \"Foreign Java\""));
    EXPECT_EQ(0, Count(log, "xxxx Window"));
    EXPECT_GE(took, 10000u);
    EXPECT_LT(took, 20000u);
    // Not found: a tick does not end the wait.
    driver::Tick(launcher_->form(), 1);
    Sleep(700);
    EXPECT_TRUE(launcher_->Running());
    // A later search skips it at once.
    log = FindWindows(5000);
    EXPECT_EQ(0, Count(log, "Sending UDP :"));
    EXPECT_EQ(0, Count(log, "No Answer"));
}

} // namespace
} // namespace e2e
