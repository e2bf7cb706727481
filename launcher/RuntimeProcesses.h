// Which windows belong to the application: the Java toolkit's window classes are
// shared by every Java program, so a window counts only when its process runs the
// runtime this start read (JavaHome\bin\javaw.exe or java.exe). The files are
// compared, not their names: a runtime reached through another drive letter, a
// junction or a link is the same runtime. With no runtime known (JavaHome empty),
// any process whose program is named javaw.exe or java.exe counts.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

namespace launcher {

class RuntimeProcesses {
public:
    explicit RuntimeProcesses(const std::string& javaHome);

    // False for a window of another program; true when the window's process
    // cannot be examined.
    bool Runs(HWND window);
    // Whether any other process runs the runtime now; false when none is known. A
    // process that cannot be examined does not count: this only keeps a waiting
    // launcher from launching.
    bool AnyProcessRuns() const;

    // A file as the system knows it: its volume and its index there. Not valid
    // when the file cannot be opened.
    struct FileId {
        bool valid = false;
        DWORD volume = 0, indexHigh = 0, indexLow = 0;
        bool operator==(const FileId& o) const {
            return valid && o.valid && volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow;
        }
    };
    static FileId IdOf(const wchar_t* path);

private:
    // unexaminable: the answer for a process that cannot be examined.
    bool IsRuntimeImage(DWORD pid, bool unexaminable) const;

    // No runtime known: a program's name is all there is to go by.
    bool anyJava_ = false;
    // The runtime's two programs: their files, and their long names for when a
    // file cannot be opened (compared as text then).
    FileId javawId_, javaId_;
    std::vector<wchar_t> javaw_, java_;
    // Processes examined in this search, and whether each runs the runtime; a
    // search over more processes than this examines the rest each time.
    struct Known {
        DWORD pid;
        bool runtime;
    };
    Known known_[32] = {};
    size_t knownCount_ = 0;
};

} // namespace launcher
