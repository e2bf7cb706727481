#include "AboutF.h"

#include "Dpi.h"

#include <algorithm>
#include "Errors.h"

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

// One bevel line of the given width: top and left in one colour, bottom and right in the other.
void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    RECT edge;
    auto fill = [&](COLORREF c) {
        SetBkColor(dc, c);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &edge, nullptr, 0, nullptr);
    };
    edge = {r.left, r.top, r.right - 1, r.top + 1}; fill(topLeft);
    edge = {r.left, r.top, r.left + 1, r.bottom - 1}; fill(topLeft);
    edge = {r.left, r.bottom - 1, r.right, r.bottom}; fill(bottomRight);
    edge = {r.right - 1, r.top, r.right, r.bottom}; fill(bottomRight);
    InflateRect(&r, -1, -1);
}
} // namespace

SIZE SplashOuterSize() { return {vcl::Scale(kOuterSize), vcl::Scale(kOuterSize)}; }

namespace {
// The picture runs from its scaled position to the inner bevel, as at 96 dpi (208x208).
SIZE SplashPictureSize() {
    const SIZE outer = SplashOuterSize();
    return {outer.cx - kBevels - vcl::Scale(kImageLeft), outer.cy - kBevels - vcl::Scale(kImageTop)};
}
} // namespace

TAboutBox::TAboutBox() {
    CreateHandle({"TAboutBox", "AboutBox", kDialogStyle, kDialogExStyle, 0, 0, kClientWidth, kClientHeight,
                  COLOR_BTNFACE + 1});
    const SIZE picture = SplashPictureSize();
    Image1 = vcl::LoadJpegResource("SPLASH", picture.cx, picture.cy);
    vcl::RegisterWindowClass(kPanelClass, PanelProc, 0, nullptr, 0);
    RECT client;
    GetClientRect(Handle(), &client);
    Panel1 = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, Handle(),
                             nullptr, GetModuleHandleA(nullptr), this);
    if (!Panel1) throw vcl::EWin32Error("CreateWindowExA", GetLastError());
    SetWindowLongPtrA(Panel1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TAboutBox::~TAboutBox() {
    // The panel goes with the window, after this object: it must not paint from it.
    if (Panel1 && IsWindow(Panel1)) SetWindowLongPtrA(Panel1, GWLP_USERDATA, 0);
}

void TAboutBox::ShowSplash() {
    HWND hwnd = Handle();
    const SIZE outer = SplashOuterSize();
    // Frame and title bar go; their area becomes client area, filled by the panel.
    // A tool window: the launcher window is the one entry on the taskbar and in Alt+Tab.
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    SetWindowLongPtrA(hwnd, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
    const int left = (std::max)(0, (GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(outer.cx)) / 2);
    const int top = (std::max)(0, (GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(outer.cy)) / 2);
    SetWindowPos(hwnd, HWND_TOPMOST, left, top, outer.cx, outer.cy, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    MoveWindow(Panel1, 0, 0, outer.cx, outer.cy, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    BringWindowToTop(hwnd);
    UpdateWindow(hwnd);
}

LRESULT TAboutBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The splash stays until the launcher ends: requests to close it are refused.
    if (message == WM_CLOSE) return 0;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) return 0;
    return TForm::WndProc(message, wParam, lParam);
}

LRESULT CALLBACK TAboutBox::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<TAboutBox*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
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

void TAboutBox::PaintPanel(HDC dc) {
    RECT r;
    GetClientRect(Panel1, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    Frame3D(dc, r, highlight, shadow); // outer bevel, raised
    Frame3D(dc, r, shadow, highlight); // inner bevel, lowered
    win::Region clip(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    SelectClipRgn(dc, clip.get());
    Image1.Draw(dc, vcl::Scale(kImageLeft), vcl::Scale(kImageTop));
    SelectClipRgn(dc, nullptr);
}
