// Hands a program, its parameters and a working folder to the Windows shell.
#pragma once
#include <string>

#include "Handles.h"

namespace launcher {

struct ShellLaunchResult {
    bool accepted = false;
    // When refused, ShellExecute's code (32 or less) for LaunchFailureText.
    int code = 0;
    // The started process, when the shell started one (not for a hand-over by DDE).
    win::Handle process;
};

// The texts go to the shell whole, whatever their length; no error box of the shell's own.
// Failures: returned, never raised; the caller tells the user (LaunchFailureText).
ShellLaunchResult ShellLaunch(const std::string& program, const std::string& params, const std::string& folder,
                              int showCommand);

} // namespace launcher
