// The shell shortcut, saved under its bare name in the current folder and again
// in the user's desktop folder.
#pragma once
#include <string>
#include <vector>

namespace artefacts {

struct Shortcut {
    std::string linkName; // file name, "….lnk"
    std::string target;
    std::string arguments;
    std::string workingFolder;
    int showCommand;
    std::string iconPath;
    unsigned char iconIndex;
};

// Saves both copies and returns a log line for each copy that was not saved.
// Failures: the shell's link object cannot be made or lacks an interface:
// raises (EOleSysError, EIntfCastError). A save that fails is returned as a
// line and the other save still runs: the shortcuts are a convenience. The
// property setters' results are not examined (the save reports what matters).
// No desktop copy when the desktop folder's value is empty.
std::vector<std::string> SaveShortcut(const Shortcut& shortcut);

// "<link> not saved in <folder>: <system text without final stop> (0x<status>)".
std::string ShortcutNotSavedLine(const std::string& linkName, const std::string& folder, long status);

} // namespace artefacts
