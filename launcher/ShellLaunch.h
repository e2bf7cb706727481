// Hands a program, its parameters and a working folder to the Windows shell.
#pragma once
#include <string>

#include <windows.h>

// Returns ShellExecuteA's result unchanged (above 32: accepted). The texts go to
// the shell whole, whatever their length.
// Failures: returned, never raised; the caller tells the user (LaunchFailureText).
HINSTANCE ShellLaunch(const std::string& program, const std::string& params, const std::string& folder, int showCommand);
