// Where the launcher looks for files of its own.
#pragma once
#include <string>

namespace launcher {

// True when the current folder holds a file (not a folder) "abc.txt".
bool MarkerFileExists();
// The folder of the launcher's executable, up to and including its last backslash, slash or colon.
std::string LauncherDirectory();

} // namespace launcher
