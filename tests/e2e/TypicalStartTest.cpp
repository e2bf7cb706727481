// A typical start followed from outside, step by step: the start sequence's log,
// files and launch, the minimised window, the splash on the first tick, the
// wake-up of the application's splash window until it answers, and the end of
// the launcher on the next tick.
#include "Fixture.h"

#include <algorithm>

namespace e2e {
namespace {


class TypicalStart : public LauncherTest {
protected:
    // What the application received on its wake-up port, in order.
    std::vector<std::string> Datagrams() const {
        std::vector<std::string> out;
        for (const std::string& r : StandInRecords())
            if (r.rfind("DATAGRAM 61001 ", 0) == 0) out.push_back(r.substr(15));
        return out;
    }
};

TEST_F(TypicalStart, FromTheShowToTheHandOverAndTheEnd) {
    RegisterFakeRuntime();
    // The application's splash comes up some ticks after the launch, when the test
    // says so, and answers only when the test says so.
    StandInSettings({{"SplashDelayMs", -1}, {"SplashMs", 60000}, {"Answer", 0}});
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());

    // The start sequence: the key's value, JavaHome, the launch in the launcher directory.
    const std::vector<std::string> startLog{
        "Registry Key has has an Entry Called \"JavaHome\"  with a value of \"" + std::string(kJre) + "\"",
        "JavaHome = \"" + std::string(kJre) + "\"", std::string("Application Path =") + kDist,
        ExecuteFileLine(kJre, kDist)};
    EXPECT_EQ(startLog, launcher->Log());
    for (const char* name : {"Configuration.lnk", "Zentrova.lnk", "tesmiro.bat"})
        EXPECT_TRUE(FileExists(work_ + "\\" + name)) << name;
    for (const char* name : {"Configuration.lnk", "Zentrova.lnk"})
        EXPECT_TRUE(FileExists(DefaultDesktop() + "\\" + name)) << name;
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    EXPECT_EQ(std::string(kDist).substr(0, std::string(kDist).size() - 1), StandInStarts()[0].directory);

    // Minimised with the timer running: the first tick shows the splash, before the application shows anything.
    EXPECT_TRUE(driver::WaitUntil([&] { return IsIconic(launcher->form()) != FALSE; }, 5000));
    HWND splash = nullptr;
    ASSERT_TRUE(driver::WaitUntil(
        [&] { return (splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass)) && IsWindowVisible(splash); },
        10000));
    EXPECT_FALSE(driver::FindWindowOf(0, kAppSplashClass));
    EXPECT_TRUE(Datagrams().empty());

    // From here the test gives the ticks: a real one that fell due during the search
    // would wait behind it and end the launcher the moment it hands over.
    auto held = std::make_unique<LauncherTicksHeld>();
    ASSERT_TRUE(held->ok());

    // The application's splash appears: the next tick's search sends a wake-up (two
    // datagrams), then another each second while it does not answer.
    ShowStandInSplash();
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::FindWindowOf(0, kAppSplashClass) != nullptr; }, 30000));
    driver::TickNoWait(launcher->form());
    ASSERT_TRUE(driver::WaitUntil([&] { return Datagrams().size() >= 4; }, 10000));
    EXPECT_TRUE(launcher->Running());
    // The answer comes within the search that is polling now; the launcher ends on the
    // next tick, once the test has read the log.
    SetResponseState(1);

    const std::string handOverLine = "Window : \"" + std::string(kAppSplashClass) + "\" \"Zentrova\"";
    const std::string noAnswerLine = "No Answer : \"" + std::string(kAppSplashClass) + "\" \"Zentrova\"";
    std::vector<std::string> log;
    bool ticked = false;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            log = launcher->Log();
            // On a loaded machine the test may see the wake-ups only once the search's
            // ten seconds have run out: then the next tick's search (sent here, as the
            // real ones are held) finds the answer at its first poll.
            if (!ticked && !log.empty() && log.back() == noAnswerLine) ticked = driver::Tick(launcher->form(), 1);
            return !log.empty() && log.back() == handOverLine;
        },
        10000))
        << ::testing::PrintToString(log);
    EXPECT_TRUE(launcher->Running());
    held.reset();
    EXPECT_TRUE(launcher->WaitExit(5000)) << "the next tick ends the launcher";
    EXPECT_FALSE(IsWindow(splash)) << "the splash goes with the process";

    // Each wake-up was logged once and left as two datagrams with the logged text.
    ASSERT_TRUE(std::equal(startLog.begin(), startLog.end(), log.begin()));
    std::vector<std::string> sends(log.begin() + static_cast<std::ptrdiff_t>(startLog.size()), log.end() - 1);
    if (ticked) sends.erase(std::remove(sends.begin(), sends.end(), noAnswerLine), sends.end());
    ASSERT_GE(sends.size(), 2u);
    ASSERT_TRUE(driver::WaitUntil([&] { return Datagrams().size() == 2 * sends.size(); }, 5000))
        << ::testing::PrintToString(StandInRecords());
    const std::vector<std::string> received = Datagrams();
    for (size_t i = 0; i < sends.size(); ++i) {
        EXPECT_EQ("Sending UDP :" + received[2 * i], sends[i]);
        EXPECT_EQ(received[2 * i], received[2 * i + 1]);
    }
    EXPECT_EQ(1u, StandInStarts().size()) << "launched once";
}

} // namespace
} // namespace e2e
