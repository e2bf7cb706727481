// tesmiro-setup.exe: the application starts in its set-up mode.
#include "LaunchTexts.h"

const char* const texts::kLaunchMode = texts::kSetupMode;
