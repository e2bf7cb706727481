// The splash window: a white panel with two bevels around the splash picture,
// designed as a small dialog and shown borderless and always on top.
#pragma once
#include "Form.h"
#include "Picture.h"

class TAboutBox : public vcl::TForm {
public:
    // Loads the layout; the window stays hidden.
    TAboutBox();
    ~TAboutBox() override;

    // Borderless, stay-on-top, centred on the screen, in front, painted on return.
    void ShowSplash();

    HWND Panel1 = nullptr;
    vcl::TPicture Image1;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintPanel(HDC dc);
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);

};

// The window's outer size as a dialog at 96 dpi (213x213), scaled to the display.
SIZE SplashOuterSize();
