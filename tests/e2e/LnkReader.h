// A reader of the shell link (.lnk) format, independent of the shell that wrote it.
#pragma once
#include <string>

namespace e2e {

struct ShellLink {
    bool valid = false;
    std::string target; // LinkInfo's local base path and common path suffix
    std::string arguments;
    std::string workingDirectory;
    std::string iconLocation;
    int iconIndex = -1;
    int showCommand = -1;
};

ShellLink ReadShellLink(const std::string& bytes);

} // namespace e2e
