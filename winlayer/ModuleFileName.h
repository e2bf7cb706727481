// Where this process runs from: its executable and its current folder.
#pragma once
#include <string>

namespace win {
// The full path of this process's executable, whatever its length.
std::string ModuleFileName();
// The current folder, ending in a backslash; empty when it cannot be read.
std::string CurrentFolder();
}
