// Texts of the default exception display; pure, so they build and test anywhere.
#pragma once
#include <string>

namespace texts {

// The executable's file name without directory, cut at its first full stop: the
// application's title before its letters after the first are lowered (which
// needs the system's rules for the code page: Application().Title()).
std::string ApplicationTitleStem(const std::string& exePath);

// The shown message: a full stop is added unless the last character is a full
// stop or sorts before it.
std::string ExceptionDisplayText(const std::string& message);

} // namespace texts
