// Layout numbers are designed at 96 dots per inch; other displays scale them.
#pragma once

namespace vcl {

int ScreenDpi();
int Scale(int designedPixels);

} // namespace vcl
