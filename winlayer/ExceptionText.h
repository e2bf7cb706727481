// Texts of the default exception display; pure, so they build and test anywhere.
#pragma once
#include <string>

namespace vcl {

// The application's title: the executable's file name without directory, cut at
// its first full stop, every character after the first in lower case.
std::string ApplicationTitleFromPath(const std::string& exePath);

// The shown message: a full stop is added unless the last character is a full
// stop or sorts before it.
std::string ExceptionDisplayText(const std::string& message);

} // namespace vcl
