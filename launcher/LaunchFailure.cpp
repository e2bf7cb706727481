#include "LaunchFailure.h"

#include "Errors.h"

namespace launcher {

namespace {

// ShellExecute's own codes reuse numbers whose system texts mean something else.
const char* ShellOnlyReason(int code) {
    switch (code) {
    case 0: return "The system is out of memory or resources.";
    case 26: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28: return "The request timed out.";
    case 29: return "The request failed.";
    case 30: return "Other requests are being processed.";
    case 31: return "No application is associated with the file.";
    case 32: return "A required library was not found.";
    default: return nullptr;
    }
}

} // namespace

std::string LaunchFailureText(int shellResult) {
    std::string reason;
    if (const char* own = ShellOnlyReason(shellResult)) reason = own;
    else reason = win::SystemMessageText(static_cast<unsigned long>(shellResult));
    if (reason.empty()) reason = "The shell could not start the program.";
    return "Application Not Started: " + reason + " (" + std::to_string(shellResult) + ")";
}

} // namespace launcher
