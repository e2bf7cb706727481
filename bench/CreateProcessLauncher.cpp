// For information beside the minimal launcher: the same runtime key and command,
// started with CreateProcessA instead of the shell, so the table shows what the
// shell's own work on a launch costs.
#include "Yardstick.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string javaw = yardstick::JavawFromRegistry();
    if (javaw.empty()) return 1;
    yardstick::CreateApplicationProcess(javaw);
    return 0;
}
