// The stand-in application and the launcher together: found at once, or found
// when it comes up after the launch.
#include "Fixture.h"
#include "WindowHost.h"

#include <algorithm>

namespace e2e {
namespace {

const char* kSplashLine = "Window : \"kardven.r3n.zentrova.util.SplashScreen\" \"Zentrova\"";

class HandOver : public LauncherTest {};

TEST_F(HandOver, AlreadyRunningApplicationIsWokenAndNothingIsLaunched) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 10}, {"SplashMs", 100}});
    // The application, started as a user would have started it earlier.
    Launcher application("..\\jre\\bin\\javaw.exe", work_, nullptr);
    ASSERT_TRUE(driver::WaitUntil([] { return driver::FindWindowOf(0, "SunAwtFrame") != nullptr; }, 20000));

    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Application Found", log.back());
    EXPECT_EQ("xxxx Window : \"SunAwtFrame\" \"Zentrova\"", log[log.size() - 2]);
    EXPECT_TRUE(launcher->WaitExit(5000)) << "the first tick ends the wait";
    EXPECT_FALSE(driver::FindWindowOf(launcher->pid(), "TAboutBox"));
    EXPECT_EQ(1u, StandInStarts().size());
    EXPECT_FALSE(FileExists(work_ + "\\tesmiro.bat"));
    EXPECT_FALSE(FileExists(work_ + "\\Zentrova.lnk"));
    application.Terminate();
}

TEST_F(HandOver, ApplicationComingUpAfterTheLaunchIsFoundAndTheLauncherEnds) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 2500}, {"SplashMs", 3000}});
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(launcher->WaitLogLine(kSplashLine, 30000));
    EXPECT_TRUE(launcher->WaitExit(5000));
    auto records = StandInRecords();
    EXPECT_NE(records.end(), std::find_if(records.begin(), records.end(), [](const std::string& r) {
                  return r.rfind("DATAGRAM 61001 ", 0) == 0 && r.find(" Calling Zentrova") != std::string::npos;
              }));
}

TEST_F(HandOver, ForeignJavaWindowThatNeverAnswersDelaysButDoesNotStopTheStart) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 2000}, {"SplashMs", 4000}});
    WindowHost host;
    host.Create("SunAwtFrame", "Some Other Java Program");
    auto launcher = Start();
    // The start sequence's own search gives the foreign frame up after about 10 s, then launches.
    ASSERT_TRUE(launcher->WaitReady(40000));
    auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(),
                                   "No Answer : \"SunAwtFrame\" \"Some Other Java Program\""));
    EXPECT_EQ(0u, log.back().rfind("ExecuteFile ", 0));
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    ASSERT_TRUE(launcher->WaitLogLine(kSplashLine, 30000));
    EXPECT_TRUE(launcher->WaitExit(10000));
}

} // namespace
} // namespace e2e
