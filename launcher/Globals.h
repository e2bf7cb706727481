// Process-wide state shared by the launcher's handlers.
#pragma once
#include <vector>

#include <windows.h>

// Set by a search that found the application and received its answer.
extern bool AppFound;
// Set once the splash window has been created and shown.
extern bool SplashShown;
// The top-level windows of the search under way; exists only during a search.
extern std::vector<HWND>* WindowList;
