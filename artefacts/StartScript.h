// The one-line start script "tesmiro.bat" in the current folder.
#pragma once
#include <string>

namespace artefacts {

// Writes the command line and a line end, replacing any earlier script.
// Failures: raises EInOutError with the I/O message for the system's code
// (a short write counts as a full disk), for the caller to report.
void WriteStartScript(const std::string& commandLine);

} // namespace artefacts
