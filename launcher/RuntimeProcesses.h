// Which windows belong to the application: the Java toolkit's window classes are
// shared by every Java program, so a window counts only when its process runs the
// runtime this start read (JavaHome\bin\javaw.exe or java.exe).
#pragma once
#include <string>

#include <windows.h>

class RuntimeProcesses {
public:
    explicit RuntimeProcesses(const std::string& javaHome);

    // False for a window of another program, and for every window when JavaHome
    // is empty; true when the window's process cannot be examined.
    bool Runs(HWND window);

private:
    bool IsRuntimeImage(DWORD pid) const;

    std::string javaw_, java_;
    // Processes examined in this search, and whether each runs the runtime; a
    // search over more processes than this examines the rest each time.
    struct Known {
        DWORD pid;
        bool runtime;
    };
    Known known_[32] = {};
    size_t knownCount_ = 0;
};

// A path in its full, long form, so that short and long names of one file compare equal.
std::string LongPathForm(const std::string& path);
