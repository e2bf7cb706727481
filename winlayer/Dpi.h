// Layout numbers are designed at 96 dots per inch; other displays scale them.
#pragma once

namespace win {

int ScreenDpi();
int Scale(int designedPixels);

} // namespace win
