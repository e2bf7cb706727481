#include "SplashWindow.h"

#include "Dialogs.h"
#include "Dpi.h"
#include "Errors.h"

#include <algorithm>
#include <vector>

namespace splash {

namespace {
constexpr int kClientWidth = 207;
constexpr int kClientHeight = 188;
// The dialog's outer size at 96 dpi with its 3-pixel frame and 19-pixel title bar.
// Fixed, so the picture fits whatever title bar a system draws.
constexpr int kOuterSize = 213;
constexpr int kImageLeft = 3, kImageTop = 3;
constexpr int kBevels = 2; // outer and inner bevel, one pixel each
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;
constexpr const char* kPanelClass = "TPanel";
constexpr UINT_PTR kBoxLookTimer = 1;

// One bevel line of the given width: top and left in one colour, bottom and right in the other.
void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    const RECT edges[] = {{r.left, r.top, r.right - 1, r.top + 1}, {r.left, r.top, r.left + 1, r.bottom - 1},
                          {r.left, r.bottom - 1, r.right, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        SetBkColor(dc, i < 2 ? topLeft : bottomRight);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &edges[i], nullptr, 0, nullptr);
    }
    InflateRect(&r, -1, -1);
}
} // namespace

SIZE SplashOuterSize() { return {win::Scale(kOuterSize), win::Scale(kOuterSize)}; }

namespace {
// The picture runs from its scaled position to the inner bevel, as at 96 dpi (208x208).
SIZE SplashPictureSize() {
    const SIZE outer = SplashOuterSize();
    return {outer.cx - kBevels - win::Scale(kImageLeft), outer.cy - kBevels - win::Scale(kImageTop)};
}
} // namespace

SplashWindow::SplashWindow() {
    CreateHandle({"TAboutBox", "AboutBox", kDialogStyle, kDialogExStyle, 0, 0, kClientWidth, kClientHeight,
                  COLOR_BTNFACE + 1});
    const SIZE picture = SplashPictureSize();
    picture_ = win::LoadJpegResource("SPLASH", picture.cx, picture.cy);
    win::RegisterWindowClass(kPanelClass, PanelProc, 0, nullptr, 0);
    RECT client;
    GetClientRect(Handle(), &client);
    panel_ = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, Handle(),
                             nullptr, GetModuleHandleA(nullptr), this);
    if (!panel_) TESMIRO_RAISE(win::EWin32Error, "CreateWindowExA", GetLastError());
    SetWindowLongPtrA(panel_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SplashWindow::~SplashWindow() {
    // The panel goes with the window, after this object: it must not paint from it.
    if (panel_ && IsWindow(panel_)) SetWindowLongPtrA(panel_, GWLP_USERDATA, 0);
}

namespace {
bool OnTop(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST; }

BOOL CALLBACK NoteOpenBox(HWND hwnd, LPARAM boxes) {
    // Hidden ones too: a box is put on top before it is shown, and one shown just
    // after this list was taken would otherwise come up under this splash.
    if (OnTop(hwnd) && win::IsMessageBox(hwnd)) reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(hwnd);
    return TRUE;
}

// The always-on-top windows lead the stacking, so the look ends at the first other one.
bool BoxUnder(HWND hwnd) {
    while ((hwnd = GetWindow(hwnd, GW_HWNDNEXT)) && OnTop(hwnd))
        if (win::IsMessageBox(hwnd)) return true;
    return false;
}

// Asks each of the desktop's always-on-top boxes to come back in front, the lowest
// first. Each moves in its own thread, when that thread gets to it: the order among
// boxes of different launchers is theirs, not the splash's. Refused, a box only
// stays where it is.
void RaiseOpenBoxes() {
    std::vector<HWND> boxes;
    EnumWindows(NoteOpenBox, reinterpret_cast<LPARAM>(&boxes));
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        SetWindowPos(*box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}
} // namespace

void SplashWindow::ShowSplash() {
    HWND hwnd = Handle();
    const SIZE outer = SplashOuterSize();
    // Frame and title bar go; their area becomes client area, filled by the panel.
    // A tool window: the launcher window is the one entry on the taskbar and in Alt+Tab.
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    SetWindowLongPtrA(hwnd, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
    const int left = (std::max)(0, (GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(outer.cx)) / 2);
    const int top = (std::max)(0, (GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(outer.cy)) / 2);
    SetWindowPos(hwnd, HWND_TOPMOST, left, top, outer.cx, outer.cy, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    MoveWindow(panel_, 0, 0, outer.cx, outer.cy, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    BringWindowToTop(hwnd);
    // Above every other window, but under a box that is open already, another
    // launcher's included: a box is what the user must read.
    RaiseOpenBoxes();
    // Failures: without the look, boxes still come back whenever the splash moves.
    SetTimer(hwnd, kBoxLookTimer, win::kBoxLookMs, nullptr);
    UpdateWindow(hwnd);
}

void SplashWindow::BringToFront() {
    HWND hwnd = Handle();
    if (!IsWindowVisible(hwnd)) return;
    // Not asynchronous: the launcher window that covered it is this thread's own.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(hwnd);
    RaiseOpenBoxes();
}

LRESULT SplashWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The splash stays until the launcher ends: requests to close it are refused.
    if (message == WM_CLOSE) return 0;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) return 0;
    // Lifted over an open box after it showed, it goes under the box again: at once
    // when it is moved, at the next look when under Wine the display's own stacking
    // lifted it with no message at all (when the display reports it exposed).
    if ((message == WM_WINDOWPOSCHANGED || message == WM_TIMER) && BoxUnder(Handle())) RaiseOpenBoxes();
    return TForm::WndProc(message, wParam, lParam);
}

LRESULT CALLBACK SplashWindow::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<SplashWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (box && message == WM_ERASEBKGND) return 1;
    if (box && message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        box->PaintPanel(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void SplashWindow::PaintPanel(HDC dc) {
    RECT r;
    GetClientRect(panel_, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    Frame3D(dc, r, highlight, shadow); // outer bevel, raised
    Frame3D(dc, r, shadow, highlight); // inner bevel, lowered
    win::Region clip(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    SelectClipRgn(dc, clip.get());
    picture_.Draw(dc, win::Scale(kImageLeft), win::Scale(kImageTop));
    SelectClipRgn(dc, nullptr);
}

} // namespace splash
