#include "Dpi.h"

#include <windows.h>

namespace win {

int ScreenDpi() {
    static const int dpi = [] {
        HDC dc = GetDC(nullptr);
        int value = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scale(int designedPixels) { return MulDiv(designedPixels, ScreenDpi(), 96); }

} // namespace win
