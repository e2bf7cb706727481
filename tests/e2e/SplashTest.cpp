// The splash window as the screen shows it.
#include "Fixture.h"

#include <cstdlib>

namespace e2e {
namespace {

class Splash : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", 600000}});
    }
    HWND WaitSplash(DWORD pid, int timeoutMs) {
        HWND splash = nullptr;
        driver::WaitUntil(
            [&] {
                splash = driver::FindWindowOf(pid, "TAboutBox");
                return splash && IsWindowVisible(splash);
            },
            timeoutMs);
        return splash;
    }
};

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(Splash, FirstTickShowsACentredTopmostPictureWithTwoBevels) {
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    const DWORD shown = GetTickCount();
    HWND splash = WaitSplash(launcher->pid(), 5000); // the real 500 ms timer
    ASSERT_TRUE(splash);
    EXPECT_LT(GetTickCount() - shown, 3000u);
    driver::WindowInfo w = driver::Describe(splash);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(0, w.style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER));
    const int width = 207 + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
    const int height = 188 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(width, w.rect.right - w.rect.left);
    EXPECT_EQ(height, w.rect.bottom - w.rect.top);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, w.rect.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, w.rect.top);

    const int x = w.rect.left, y = w.rect.top, r = w.rect.right - 1, b = w.rect.bottom - 1;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // The window may be visible a moment before the display shows its painting.
    driver::WaitUntil([&] { return ScreenPixel(x + 2, y + 5) == RGB(255, 255, 255); }, 3000);
    EXPECT_EQ(light, ScreenPixel(x, y + 5)) << "outer bevel, raised";
    EXPECT_EQ(dark, ScreenPixel(r, y + 5));
    EXPECT_EQ(dark, ScreenPixel(x + 1, y + 5)) << "inner bevel, lowered";
    EXPECT_EQ(light, ScreenPixel(r - 1, y + 5));
    EXPECT_EQ(dark, ScreenPixel(x + 5, b));
    EXPECT_EQ(RGB(255, 255, 255), ScreenPixel(x + 2, y + 5)) << "the white panel between bevel and picture";
    // The picture at 3,3: its top-left is the gradient's light end, its ring centre dark navy.
    EXPECT_TRUE(Near(RGB(0xf4, 0xf8, 0xfb), ScreenPixel(x + 3, y + 3), 16));
    EXPECT_TRUE(Near(RGB(0x1d, 0x3b, 0x53), ScreenPixel(x + 3 + 104, y + 3 + 44), 24));
    EXPECT_TRUE(Near(RGB(0x6f, 0x9f, 0xb8), ScreenPixel(x + 3 + 104, y + 3 + 84), 24));

    // Only one, ever; it stays while the launcher waits and goes with it.
    driver::Tick(launcher->form(), 3);
    Sleep(700);
    int count = 0;
    for (const driver::WindowInfo& info : driver::TopLevelWindows())
        if (info.pid == launcher->pid() && info.className == "TAboutBox") ++count;
    EXPECT_EQ(1, count);
    ASSERT_TRUE(driver::Click(launcher->form(), "close"));
    ASSERT_TRUE(launcher->WaitExit(10000));
    EXPECT_FALSE(IsWindow(splash));
}

TEST_F(Splash, StaysAboveTheWarningAndWhileKeptOpen) {
    WriteFileBytes(work_ + "\\abc.txt", "");
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    driver::Tick(launcher->form(), 1);
    HWND splash = WaitSplash(launcher->pid(), 5000);
    ASSERT_TRUE(splash);
    driver::Tick(launcher->form(), 100);
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    auto windows = driver::TopLevelWindows();
    size_t splashAt = 0, boxAt = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].hwnd == splash) splashAt = i;
        if (windows[i].hwnd == box.hwnd) boxAt = i;
    }
    EXPECT_LT(splashAt, boxAt) << "the splash lies above the warning";
    driver::Dismiss(box);
    Sleep(700);
    EXPECT_TRUE(IsWindowVisible(splash));
}

} // namespace
} // namespace e2e
