// The splash window as the screen shows it.
#include "Fixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace e2e {
namespace {

class Splash : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", kNever}});
    }
    HWND WaitSplash(DWORD pid, int timeoutMs) {
        HWND splash = nullptr;
        driver::WaitUntil(
            [&] {
                splash = driver::FindWindowOf(pid, driver::kLauncherSplashClass);
                return splash && IsWindowVisible(splash);
            },
            timeoutMs);
        return splash;
    }
};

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
    // 213x213 at 96 dpi whatever the title bar's height, scaled with the display.
    const int size = Scaled(213);
    EXPECT_EQ(size, w.rect.right - w.rect.left);
    EXPECT_EQ(size, w.rect.bottom - w.rect.top);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - size) / 2, w.rect.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - size) / 2, w.rect.top);

    const int x = w.rect.left, y = w.rect.top, r = w.rect.right - 1, b = w.rect.bottom - 1;
    const int at = Scaled(3); // the picture's top-left corner
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255);
    // The window may be visible a moment before the display shows its painting,
    // and the panel's fill may show before its bevels.
    driver::WaitUntil([&] { return ScreenPixel(x + 2, y + 5) == white && ScreenPixel(x, y + 5) == light; }, 3000);
    EXPECT_EQ(light, ScreenPixel(x, y + 5)) << "outer bevel, raised";
    EXPECT_EQ(dark, ScreenPixel(r, y + 5));
    EXPECT_EQ(dark, ScreenPixel(x + 1, y + 5)) << "inner bevel, lowered";
    EXPECT_EQ(light, ScreenPixel(r - 1, y + 5));
    EXPECT_EQ(dark, ScreenPixel(x + 5, b));
    EXPECT_EQ(light, ScreenPixel(x + 5, b - 1));
    EXPECT_EQ(white, ScreenPixel(x + 2, y + 5)) << "the white panel between bevel and picture";
    EXPECT_EQ(white, ScreenPixel(x + at - 1, y + at + 5));
    // The picture: its top-left is the gradient's light end, its ring centre dark navy.
    EXPECT_TRUE(Near(RGB(0xf4, 0xf8, 0xfb), ScreenPixel(x + at, y + at), 16));
    EXPECT_TRUE(Near(RGB(0x1d, 0x3b, 0x53), ScreenPixel(x + at + Scaled(104), y + at + Scaled(44)), 24));
    EXPECT_TRUE(Near(RGB(0x6f, 0x9f, 0xb8), ScreenPixel(x + at + Scaled(104), y + at + Scaled(84)), 24));
    // It reaches the inner bevel on the right and at the bottom: no white band.
    EXPECT_TRUE(Near(RGB(0xe0, 0xea, 0xf3), ScreenPixel(r - 2, y + size / 2), 12)) << "right edge";
    EXPECT_TRUE(Near(RGB(0xca, 0xdc, 0xe8), ScreenPixel(x + size / 2, b - 2), 12)) << "bottom edge";

    // Only one, ever; it stays while the launcher waits and goes with it.
    ASSERT_TRUE(driver::Tick(launcher->form(), 3));
    int count = 0;
    for (const driver::WindowInfo& info : driver::TopLevelWindows())
        if (info.pid == launcher->pid() && info.className == driver::kLauncherSplashClass) ++count;
    EXPECT_EQ(1, count);
    ASSERT_TRUE(driver::Click(launcher->form(), "close"));
    ASSERT_TRUE(launcher->WaitExit(10000));
    EXPECT_FALSE(IsWindow(splash));
}

// A sign of life at once: the splash comes with the launch, before any tick.
TEST_F(Splash, ComesWithTheLaunchBeforeTheFirstTick) {
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    HWND splash = WaitSplash(launcher->pid(), 20000);
    ASSERT_TRUE(splash) << "no splash while no tick has come";
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    ASSERT_TRUE(launcher->WaitReady());
    // The first tick makes no second one.
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    int count = 0;
    for (const driver::WindowInfo& info : driver::TopLevelWindows())
        if (info.pid == launcher->pid() && info.className == driver::kLauncherSplashClass) ++count;
    EXPECT_EQ(1, count);
}

DWORD WINAPI AnotherLaunchersBox(void*) {
    MessageBoxA(nullptr, "Application Not Started", "Another launcher", MB_OK | MB_TOPMOST | MB_TASKMODAL);
    return 0;
}

// Sent to the box: puts it under the window lParam names and says whether it lies
// there. Done in the box's own thread, the splash's raise, which goes through that
// thread, cannot come between; the splash itself is not moved, so it gets no message,
// as when the display's own stacking lifts it.
constexpr UINT kLowerUnder = WM_APP + 1;
WNDPROC boxProc = nullptr;
LRESULT CALLBACK LowerableBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kLowerUnder) return CallWindowProcA(boxProc, hwnd, message, wParam, lParam);
    const HWND upper = reinterpret_cast<HWND>(lParam);
    SetWindowPos(hwnd, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return driver::LiesAbove(upper, hwnd);
}

// Always-on-top neighbours of the splash in a thread of their own, which carries out
// what the splash asks of them: a box not shown yet (one is put on top before it
// shows) and a window that is not a box.
struct Neighbours {
    HWND hiddenBox = nullptr, other = nullptr;
    win::Handle ready{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
DWORD WINAPI NeighboursThread(void* data) {
    auto* n = static_cast<Neighbours*>(data);
    win::Window hiddenBox(CreateWindowExA(WS_EX_TOPMOST, "#32770", "Hidden box", WS_POPUP | WS_CAPTION, 0, 0, 100, 60,
                                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    // Away from the screen's middle: the display's own stacking leaves it alone.
    win::Window other(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "Other", WS_POPUP, 0, 0, 40, 40, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr));
    if (other) SetWindowPos(other.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    n->hiddenBox = hiddenBox.get();
    n->other = other.get();
    SetEvent(n->ready.get());
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

// A box open already (another launcher's, telling its application has ended) stays
// above a splash that comes later.
TEST_F(Splash, ComesUnderABoxThatIsOpenAlready) {
    constexpr const char* kCaption = "Another launcher";
    HANDLE thread = CreateThread(nullptr, 0, AnotherLaunchersBox, nullptr, 0, nullptr);
    ASSERT_TRUE(thread);
    win::Handle owner(thread);
    HWND box = nullptr;
    ASSERT_TRUE(driver::WaitUntil([&] { return (box = FindWindowA("#32770", kCaption)) && IsWindowVisible(box); }, 5000));
    // As the launcher's own boxes are.
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Neighbours neighbours;
    DWORD neighboursId = 0;
    win::Handle neighboursThread(CreateThread(nullptr, 0, NeighboursThread, &neighbours, 0, &neighboursId));
    ASSERT_TRUE(neighboursThread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(neighbours.ready.get(), 5000));
    ASSERT_TRUE(neighbours.hiddenBox && neighbours.other);
    struct EndNeighbours {
        HANDLE thread;
        DWORD id;
        ~EndNeighbours() {
            PostThreadMessageA(id, WM_QUIT, 0, 0);
            WaitForSingleObject(thread, 5000);
        }
    } endNeighbours{neighboursThread.get(), neighboursId};
    auto launcher = Start();
    HWND splash = WaitSplash(launcher->pid(), 20000);
    ASSERT_TRUE(splash);
    // The box is put back in front without waiting for its thread.
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(box, splash); }, 5000))
        << "the box " << box << " lies above the splash " << splash << ":" << driver::StackingText();
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(neighbours.hiddenBox, splash); }, 5000))
        << "a box not shown yet comes above the splash too:" << driver::StackingText();
    // Answered, the neighbours' thread has carried out what the splash asked of it before.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(neighbours.other, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    EXPECT_TRUE(driver::LiesAbove(splash, neighbours.other))
        << "only boxes are put over the splash:" << driver::StackingText();
    // Lifted over the box later with no message, the splash finds the box under it
    // at its next look.
    boxProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LowerableBoxProc)));
    ASSERT_TRUE(boxProc);
    ASSERT_TRUE(SendMessageA(box, kLowerUnder, 0, reinterpret_cast<LPARAM>(splash))) << driver::StackingText();
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(box, splash); }, 5000))
        << "the box " << box << " comes back above the splash " << splash << ":" << driver::StackingText();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(owner.get(), 5000));
}

// An always-on-top window that comes over an open box later (a splash lifted by the
// display's own stacking, another program's) is put under the box again.
TEST_F(Splash, AnOpenBoxComesBackOverAnAlwaysOnTopWindowThatCoveredIt) {
    WriteRuntimeKey(kKey14, {Sz("JavaHome", kJre), Dword("Version", 7)});
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    win::Window cover(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "cover", WS_POPUP, 0, 0, 200, 200,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(cover);
    {
        // The box's thread held still while the cover comes: it looks every 200 ms,
        // and on a slow machine would put the box back before the test saw it covered.
        win::Handle boxThread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(box.hwnd, nullptr)));
        ASSERT_TRUE(boxThread);
        ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(boxThread.get()));
        SetWindowPos(cover.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        const bool covered = driver::LiesAbove(cover.get(), box.hwnd);
        ResumeThread(boxThread.get());
        ASSERT_TRUE(covered) << "covered at first";
    }
    EXPECT_TRUE(driver::WaitUntil([&] { return driver::LiesAbove(box.hwnd, cover.get()); }, 3000))
        << "the box in front again";
    driver::Dismiss(box);
}

// The rule by which the shell gives a window a taskbar button and an Alt+Tab entry.
bool HasTaskbarButton(const driver::WindowInfo& w) {
    if (!w.visible) return false;
    if (w.exStyle & WS_EX_APPWINDOW) return true;
    return !(w.exStyle & WS_EX_TOOLWINDOW) && !GetWindow(w.hwnd, GW_OWNER);
}

TEST_F(Splash, OnlyTheLauncherWindowIsOnTheTaskbarAndTheSplashCannotBeClosed) {
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    HWND splash = WaitSplash(launcher->pid(), 5000);
    ASSERT_TRUE(splash);
    std::vector<std::string> withButton;
    for (const driver::WindowInfo& w : driver::TopLevelWindows())
        if (w.pid == launcher->pid() && HasTaskbarButton(w)) withButton.push_back(w.className);
    EXPECT_EQ(std::vector<std::string>{driver::kLauncherClass}, withButton);

    // What the taskbar's and Alt+Tab's "Close" send; each is handled before the send returns.
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(splash, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_NORMAL, 20000, &result));
    ASSERT_TRUE(SendMessageTimeoutA(splash, WM_CLOSE, 0, 0, SMTO_NORMAL, 20000, &result));
    EXPECT_TRUE(IsWindow(splash));
    EXPECT_TRUE(IsWindowVisible(splash));
    EXPECT_TRUE(driver::Describe(splash).exStyle & WS_EX_TOPMOST);
}

// Kept open for a look at the log, the launcher takes its always-on-top splash
// away first: it would lie over the application and the launcher for good.
TEST_F(Splash, GoesBeforeTheKeepOpenWarning) {
    WriteFileBytes(work_ + "\\abc.txt", "");
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1));
    HWND splash = WaitSplash(launcher->pid(), 5000);
    ASSERT_TRUE(splash);
    // One of these opens the warning, whose loop then holds that tick: queued, not sent.
    driver::TickNoWait(launcher->form(), 100);
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ("Warning", box.caption);
    EXPECT_FALSE(IsWindowVisible(splash)) << "hidden before the warning";
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    ASSERT_TRUE(driver::Tick(launcher->form(), 1)); // whatever closing the box set off has run
    EXPECT_FALSE(IsWindowVisible(splash));
    EXPECT_TRUE(launcher->Running()) << "kept open";
}

// With the marker file the launcher window shows in its normal state once the
// start is over, after the splash: the splash comes back above it, on the screen.
TEST_F(Splash, LiesAboveTheLauncherWindowWithTheMarkerFile) {
    WriteFileBytes(work_ + "\\abc.txt", "");
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    HWND splash = WaitSplash(launcher->pid(), 20000);
    ASSERT_TRUE(splash) << "shown with the launch";
    // Answered once the show has ended: the window is up.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(launcher->form(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    ASSERT_TRUE(IsWindowVisible(launcher->form()) && !IsIconic(launcher->form()));
    RECT s{}, f{};
    GetWindowRect(splash, &s);
    GetWindowRect(launcher->form(), &f);
    RECT overlap{};
    ASSERT_TRUE(IntersectRect(&overlap, &s, &f)) << "the two overlap on this display";
    const int at = Scaled(3);
    const COLORREF white = RGB(255, 255, 255);
    // The white panel beside the picture and the picture's dark ring centre, as the
    // screen shows them: the launcher's background picture has neither there.
    auto splashShows = [&] {
        return ScreenPixel(s.left + 2, s.top + 5) == white && ScreenPixel(s.left + at - 1, s.top + at + 5) == white &&
               Near(RGB(0x1d, 0x3b, 0x53), ScreenPixel(s.left + at + Scaled(104), s.top + at + Scaled(44)), 24);
    };
    EXPECT_TRUE(driver::WaitUntil(splashShows, 5000)) << "the launcher window covers the splash";
    auto windows = driver::TopLevelWindows();
    size_t splashAt = windows.size(), formAt = windows.size();
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].hwnd == splash) splashAt = i;
        if (windows[i].hwnd == launcher->form()) formAt = i;
    }
    EXPECT_LT(splashAt, formAt) << "the splash lies above the launcher window";
}

} // namespace
} // namespace e2e
