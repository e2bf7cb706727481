// The launcher's log as its system writes it: every line into the diagnosis file,
// the system's own lines then into the log box, and every error, shown in a box or
// only logged, as one "Error: <text> (<place>)" line.
#pragma once
#include <string>

#include "Application.h"
#include "DiagnosisFile.h"
#include "Errors.h"
#include "LauncherScreen.h"

namespace launcher {

class LauncherLog final : private win::ErrorObserver {
public:
    // Told of every error the default display shows, until it goes.
    LauncherLog() = default;
    LauncherLog(const LauncherLog&) = delete;
    LauncherLog& operator=(const LauncherLog&) = delete;

    DiagnosisFile& File() { return file_; }
    // The log box the system's own lines go to, while there is one (null: none).
    void ShowOn(LauncherScreen* screen) { screen_ = screen; }
    // A line of the system's own: the file, then the log box.
    void Line(const std::string& line);
    // A line the run shows in the log box itself.
    void Record(const std::string& line) noexcept { file_.Line(line); }
    // place: where it was raised, after what was being done, or "" when not known.
    void Error(const std::string& text, const std::string& place);
    void Error(const win::Exception& e, const std::string& doing) { Error(e.what(), doing + ", " + e.Place()); }
    // The error being handled, with its place when it has one; only called in a handler.
    void CurrentError(const std::string& doing) noexcept;

private:
    void ErrorShown(const std::string& text, const std::string& place) override { Error(text, place); }

    DiagnosisFile file_;
    LauncherScreen* screen_ = nullptr;
    win::TApplication::ErrorObserving observing_{*this};
};

} // namespace launcher
