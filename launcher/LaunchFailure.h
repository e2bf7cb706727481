// What the user is told when the shell refuses to start the application.
#pragma once
#include <string>

namespace launcher {

// "Application Not Started: <reason> (<code>)" for a ShellExecuteA result of 32 or less.
std::string LaunchFailureText(int shellResult);

} // namespace launcher
