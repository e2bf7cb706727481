#include "Globals.h"

bool AppFound = false;
bool SplashShown = false;
std::vector<HWND>* WindowList = nullptr;
