// The launch mode word the programs each define; the native tests play the setup program.
#include "LaunchTexts.h"

const char* const texts::kLaunchMode = texts::kSetupMode;
