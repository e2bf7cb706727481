// tesmiro-system.exe: the application starts in its system set-up mode.
#include "LaunchTexts.h"

const char* const texts::kLaunchMode = texts::kSystemMode;
