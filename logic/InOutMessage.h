// Messages of the start script's I/O errors, by the operating system's code.
#pragma once
#include <string>

std::string InOutErrorMessage(unsigned long code);
