// The yardstick for the launcher's start: read JavaHome from the runtime key and
// hand the same command to the shell, nothing else.
#include "Yardstick.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string javaw = yardstick::JavawFromRegistry();
    if (javaw.empty()) return 1;
    yardstick::LaunchApplication(javaw);
    return 0;
}
