#include "LauncherLog.h"

namespace launcher {

void LauncherLog::Line(const std::string& line) {
    file_.Line(line);
    if (screen_) screen_->ShowLine(line);
}

void LauncherLog::Error(const std::string& text, const std::string& place) {
    std::string line = "Error: " + text;
    if (!place.empty()) line.append(" (").append(place).append(")");
    file_.Line(line);
}

void LauncherLog::CurrentError(const std::string& doing) noexcept {
    try {
        throw;
    } catch (const win::Exception& e) {
        Error(e, doing);
    } catch (const std::exception& e) {
        Error(e.what(), doing);
    } catch (...) {
        // Nothing to tell of what is not an error of ours or the library's.
    }
}

} // namespace launcher
