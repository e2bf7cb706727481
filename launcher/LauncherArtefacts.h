// What a launch leaves behind for later manual starts: the two shortcuts, in the
// launcher's folder and on the desktop, and the start script.
#pragma once
#include <string>

#include "LauncherLog.h"

namespace launcher {

// Logs what it could not write or make and goes on: the application is launched already.
// Failures: raises for a desktop folder value of another type.
void WriteLauncherArtefacts(LauncherLog& log, const std::string& javaHome, const std::string& folder);

} // namespace launcher
