// Hands a program, its parameters and a working directory to the Windows shell.
#pragma once
#include <string>

#include <windows.h>

// Returns ShellExecuteA's result unchanged (above 32: accepted). The texts go to
// the shell whole, whatever their length.
HINSTANCE ExecuteFile(const std::string& FileName, const std::string& Params, const std::string& DefaultDir,
                      int ShowCmd);
