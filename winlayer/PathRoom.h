// Room for a path the system writes into a buffer: four times MAX_PATH, for the
// longer paths a user's folders and other programs' images may have.
#pragma once
#include <windows.h>

namespace win {
constexpr DWORD kPathRoom = MAX_PATH * 4;
}
