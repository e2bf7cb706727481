// JFIF pictures stored as resources, decoded with libjpeg-turbo into a bitmap.
#pragma once
#include "Handles.h"

namespace win {

struct TPicture {
    win::Bitmap bitmap;
    int width = 0;
    int height = 0;

    // Draws the picture at its natural size with its top-left corner at x,y.
    void Draw(HDC dc, int x, int y) const;
};

// Decodes the RCDATA resource with this name, smoothly resized to width x height
// unless those are 0 or its own size.
// Failures: raises Exception when it is missing or not a JFIF picture, EWin32Error
// when the system has no bitmap for it.
TPicture LoadJpegResource(const char* name, int width = 0, int height = 0);

} // namespace win
