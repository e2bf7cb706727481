// tesmiro.log in the user's own local application data (Tesmiro folder): every
// run appends a header, each launcher log line as it comes and how the run ended
// (one "End:" line for every way it ends), each line with the writer's process id,
// so that a standard user has something to send. It never shows anything and
// never changes the run: a file that cannot be made or written is left out.
#pragma once
#include <string>
#include <vector>

#include "Handles.h"

namespace launcher {

class DiagnosisFile {
public:
    // Lines wait in memory until Open: the launch does not wait for the file.
    DiagnosisFile();
    // Writes what waits.
    ~DiagnosisFile();
    DiagnosisFile(const DiagnosisFile&) = delete;
    DiagnosisFile& operator=(const DiagnosisFile&) = delete;
    // Opens (and, over 1 MB, first rotates) the file, writes the header and the
    // lines that waited; from then on each line is written as it comes. Once only.
    void Open();
    // One log line, after "+<ms> [<process id>] ": the milliseconds since the process
    // was created, on the monotonic clock (a clock set back changes nothing), taken
    // when the line comes, not when it is written.
    void Line(const std::string& ansiText);

private:
    void Write(const std::string& ansiText);

    win::FileHandle file_;
    // The session's lock on the file, from the open on.
    win::Handle lock_;
    bool opened_ = false;
    std::vector<std::string> waiting_;
    // When the process was created (UTC), the origin of every line's offset.
    FILETIME origin_;
    ULONGLONG sinceCreation_;
    ULONGLONG created_;
};

// A line as the file holds it: the ANSI text in UTF-8, ended with CR LF.
std::string Utf8Line(const std::string& ansiText);

} // namespace launcher
