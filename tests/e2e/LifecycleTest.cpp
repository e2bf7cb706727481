// Window state, the tick rule, the marker file and the keep-open state.
#include "Fixture.h"

namespace e2e {
namespace {

const char* kWarning = "I am not closing automatically because file \"abc.txt\" exists";

class Lifecycle : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", kNever}}); // launched, but never shows a window
    }
    void Marker(bool present) {
        if (present) WriteFileBytes(work_ + "\\abc.txt", "");
        else DeleteFileA((work_ + "\\abc.txt").c_str());
    }
};

enum class MarkerKind { None, File, Directory };
struct WindowStateCase {
    const char* name;
    MarkerKind marker;
    bool minimized;
};
class WindowStateByMarker : public Lifecycle, public ::testing::WithParamInterface<WindowStateCase> {};

TEST_P(WindowStateByMarker, MinimisedUnlessTheMarkerFileExists) {
    if (GetParam().marker == MarkerKind::File) Marker(true);
    if (GetParam().marker == MarkerKind::Directory) CreateDirectoryA((work_ + "\\abc.txt").c_str(), nullptr);
    // A marker beside the executable does not count.
    WriteFileBytes(std::string(kDist) + "abc.txt", "");
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    DeleteFileA((std::string(kDist) + "abc.txt").c_str());
    ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(launcher->form()) == (GetParam().minimized ? TRUE : FALSE); },
                                  3000));
    driver::WindowInfo w = driver::Describe(launcher->form());
    EXPECT_EQ(driver::kLauncherCaption, w.title);
    EXPECT_EQ(0, w.style & (WS_CAPTION | WS_THICKFRAME));
    if (!GetParam().minimized) {
        RECT client;
        GetClientRect(launcher->form(), &client);
        EXPECT_EQ(8, w.rect.left);
        EXPECT_EQ(132, w.rect.top);
        EXPECT_EQ(602, client.right);
        EXPECT_EQ(478, client.bottom);
    }
}
INSTANTIATE_TEST_SUITE_P(Marker, WindowStateByMarker,
                         ::testing::Values(WindowStateCase{"NoMarker", MarkerKind::None, true},
                                           WindowStateCase{"MarkerFile", MarkerKind::File, false},
                                           WindowStateCase{"DirectoryIsNoMarker", MarkerKind::Directory, true}),
                         [](const ::testing::TestParamInfo<WindowStateCase>& info) {
                             return std::string(info.param.name);
                         });

// The launcher's own timer is held, so the test's ticks are all it gets: the wait
// must end on the ending tick, neither earlier nor later, whichever way it ends.
class ClosingTick : public Lifecycle, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosingTick, TheWaitEndsOnTheHundredAndFirstTick) {
    const bool keptOpen = GetParam();
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    Marker(keptOpen);
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(driver::Tick(launcher->form(), driver::kEndingTick - 1));
    EXPECT_TRUE(launcher->Running()) << "closed before the ending tick";
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd) << "warned before the ending tick";
    if (keptOpen) {
        driver::TickNoWait(launcher->form());
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        ASSERT_TRUE(box.hwnd) << "no warning on the ending tick";
        EXPECT_EQ(kWarning, box.text);
        driver::Dismiss(box);
    } else {
        ASSERT_TRUE(driver::Tick(launcher->form(), 1));
        EXPECT_TRUE(launcher->WaitExit(10000)) << "still open after the ending tick";
    }
}
INSTANTIATE_TEST_SUITE_P(Marker, ClosingTick, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "KeepOpenWarning" : "Close");
                         });

struct EndOfWaitCase {
    const char* name;
    bool markerAtShow;
    bool markerAtEnd;
};
class EndOfWait : public Lifecycle, public ::testing::WithParamInterface<EndOfWaitCase> {};

TEST_P(EndOfWait, TheMarkerAtTheEndDecidesBetweenWarningAndClose) {
    LauncherTicksHeld held; // the marker changes before the ending tick, whatever the clock
    ASSERT_TRUE(held.ok());
    Marker(GetParam().markerAtShow);
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    Marker(GetParam().markerAtEnd);
    ASSERT_TRUE(driver::Tick(launcher->form(), 100));
    driver::TickNoWait(launcher->form());
    if (!GetParam().markerAtEnd) {
        EXPECT_TRUE(launcher->WaitExit(10000));
        return;
    }
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ("Warning", box.caption);
    EXPECT_EQ(kWarning, box.text);
    EXPECT_EQ(GetParam().markerAtShow ? FALSE : TRUE, IsIconic(launcher->form())) << "the window state stays";
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    // Kept open: the timer is off, so further ticks change nothing.
    ASSERT_TRUE(driver::Tick(launcher->form(), 5));
    EXPECT_TRUE(launcher->Running());
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd);
}
INSTANTIATE_TEST_SUITE_P(Marker, EndOfWait,
                         ::testing::Values(EndOfWaitCase{"Throughout", true, true},
                                           EndOfWaitCase{"CreatedAfterShow", false, true},
                                           EndOfWaitCase{"RemovedAfterShow", true, false},
                                           EndOfWaitCase{"Never", false, false}),
                         [](const ::testing::TestParamInfo<EndOfWaitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Lifecycle, StartFromRegistryAfterTheWarningLeavesTheTimerOff) {
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    Marker(true);
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(driver::Tick(launcher->form(), 100));
    driver::TickNoWait(launcher->form());
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    SetResponseState(1); // even an application found now would not close it
    ASSERT_TRUE(driver::Tick(launcher->form(), 3));
    EXPECT_TRUE(launcher->Running());
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd);
}

TEST_F(Lifecycle, ClickingCloseWithTheMouseEndsTheLauncher) {
    Marker(true); // a window in its normal state, to click on
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    HWND label = driver::FindChildByText(launcher->form(), "close");
    ASSERT_TRUE(label);
    // The X server maps a window after Wine shows it: under load, a click that comes
    // first lands on the screen behind, as on a real screen still drawing, and is
    // lost. A user clicks again; so does the test, a few times at most.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        ASSERT_TRUE(driver::MouseClick(label));
        ended = launcher->WaitExit(4000);
    }
    EXPECT_TRUE(ended);
}

TEST_F(Lifecycle, RealTimeWaitEndsAfterFiftySeconds) {
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    const DWORD shown = GetTickCount();
    ASSERT_TRUE(launcher->WaitExit(driver::kWaitMs + 30000));
    const DWORD elapsed = GetTickCount() - shown;
    EXPECT_GE(elapsed, driver::kWaitMs);
}

} // namespace
} // namespace e2e
