// Messages of the start script's I/O errors, by the operating system's code.
#pragma once
#include <string>

namespace texts {

std::string InOutErrorMessage(unsigned long code);

} // namespace texts
