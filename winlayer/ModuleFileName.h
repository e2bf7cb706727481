// The full path of this process's executable, whatever its length.
#pragma once
#include <string>

namespace vcl {
std::string ModuleFileName();
}
