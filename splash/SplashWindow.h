// The splash window: a white panel with two bevels around the splash picture,
// designed as a small dialog and shown borderless and always on top.
#pragma once
#include "Form.h"
#include "Picture.h"

namespace splash {

class SplashWindow : public win::TForm {
public:
    // Loads the layout; the window stays hidden.
    // Failures: raises when the picture or the panel cannot be made (LoadJpegResource, EWin32Error).
    SplashWindow();
    ~SplashWindow() override;

    // Borderless, stay-on-top, centred on the screen, in front, painted on return.
    // Failures: none reported; a splash the system will not put in front is still a splash.
    void ShowSplash();
    // A shown splash back above every other window, and the open boxes above it.
    // Failures: none reported, as for ShowSplash.
    void BringToFront();

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintPanel(HDC dc);
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);

    HWND panel_ = nullptr;
    win::TPicture picture_;
};

// The window's outer size as a dialog at 96 dpi (213x213), scaled to the display.
SIZE SplashOuterSize();

} // namespace splash
