// tesmiro.log in the user's own local application data (Tesmiro folder): every
// run appends a header, each launcher log line as it comes and how the run ended,
// so that a standard user has something to send. It never shows anything and
// never changes the run: a file that cannot be made or written is left out.
#pragma once
#include <string>

#include "Handles.h"

class DiagnosisFile {
public:
    // Opens (and, over 1 MB, first rotates) the file and writes the header.
    DiagnosisFile();
    // One log line, with the milliseconds since the program started before it.
    void Line(const std::string& ansiText);

private:
    void Write(const std::string& ansiText);

    win::FileHandle file_;
    ULONGLONG started_ = 0;
};

// A line as the file holds it: the ANSI text in UTF-8, ended with CR LF.
std::string Utf8Line(const std::string& ansiText);
