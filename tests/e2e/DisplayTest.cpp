// The launcher window as the screen shows it, at whatever dpi the display has:
// the 96-dpi design scaled, with the background picture filling the client area.
#include "Fixture.h"

#include <cstdlib>

namespace e2e {
namespace {

class Display : public LauncherTest {};

int EnvironmentNumber(const char* name) {
    char text[32] = "";
    return GetEnvironmentVariableA(name, text, sizeof text) ? std::atoi(text) : 0;
}

// The session's display is the one the CTest entry asked for, so the checks
// below are made where they mean something.
TEST_F(Display, IsTheOneThisRunAskedFor) {
    if (const int dpi = EnvironmentNumber("TESMIRO_EXPECTED_DPI")) {
        EXPECT_EQ(dpi, ScreenDpi());
    }
    if (const int caption = EnvironmentNumber("TESMIRO_EXPECTED_CAPTION_OVER")) {
        EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), caption) << "a title bar taller than the design's";
    }
}

TEST_F(Display, TheBackgroundPictureReachesTheWindowsRightAndBottomEdges) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", kNever}});
    WriteFileBytes(work_ + "\\abc.txt", ""); // shown in its normal state
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    HWND form = launcher->form();
    RECT client{};
    GetClientRect(form, &client);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    EXPECT_EQ(Scaled(8), origin.x);
    EXPECT_EQ(Scaled(132), origin.y);
    EXPECT_EQ(Scaled(602), client.right);
    EXPECT_EQ(Scaled(478), client.bottom);

    // The splash comes with the launch and lies over the window's right edge: out of the way.
    HWND splash = driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
    if (splash) ShowWindowAsync(splash, SW_HIDE);
    ASSERT_TRUE(driver::WaitUntil([&] { return !splash || !IsWindowVisible(splash); }, 3000));
    const int right = origin.x + client.right - 1, bottom = origin.y + client.bottom - 1;
    // The picture's colours at the design's client (601,300), (300,477) and (601,477).
    const COLORREF atRight = RGB(0x64, 0x88, 0x9e), atBottom = RGB(0x76, 0xa2, 0xbb), atCorner = RGB(0x6f, 0x9e, 0xba);
    driver::WaitUntil([&] { return Near(atCorner, ScreenPixel(right, bottom), 24); }, 3000);
    driver::WaitUntil([&] { return Near(atRight, ScreenPixel(right, origin.y + Scaled(300)), 24); }, 3000);
    EXPECT_TRUE(Near(atRight, ScreenPixel(right, origin.y + Scaled(300)), 24)) << "right edge";
    EXPECT_TRUE(Near(atBottom, ScreenPixel(origin.x + Scaled(300), bottom), 24)) << "bottom edge";
    EXPECT_TRUE(Near(atCorner, ScreenPixel(right, bottom), 24)) << "bottom-right corner";
}

} // namespace
} // namespace e2e
