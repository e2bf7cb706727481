#include "RuntimeProcesses.h"

#include "AnsiText.h"
#include "Handles.h"
#include "LaunchTexts.h"
#include "PathRoom.h"

#include <tlhelp32.h>

namespace launcher {

namespace {

using win::kPathRoom;

// The full, long form of a path, so that short and long names of one file compare equal.
std::vector<wchar_t> LongPathForm(const wchar_t* path) {
    std::vector<wchar_t> full(kPathRoom), longer(kPathRoom);
    DWORD n = GetFullPathNameW(path, kPathRoom, full.data(), nullptr);
    if (n == 0 || n >= kPathRoom) lstrcpynW(full.data(), path, kPathRoom);
    n = GetLongPathNameW(full.data(), longer.data(), kPathRoom);
    // A path that does not exist has no long form: compared as it is.
    return n > 0 && n < kPathRoom ? longer : full;
}

} // namespace

RuntimeProcesses::FileId RuntimeProcesses::IdOf(const wchar_t* path) {
    FileId id;
    // No read access is needed for the file's identity; others may do anything meanwhile.
    win::FileHandle file(CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return id;
    id.valid = true;
    id.volume = info.dwVolumeSerialNumber;
    id.indexHigh = info.nFileIndexHigh;
    id.indexLow = info.nFileIndexLow;
    return id;
}

RuntimeProcesses::RuntimeProcesses(const std::string& javaHome) : anyJava_(javaHome.empty()) {
    if (anyJava_) {
        javaw_ = win::Utf16FromAnsi(texts::kJavawFile);
        java_ = win::Utf16FromAnsi(texts::kJavaFile);
        return;
    }
    const std::vector<wchar_t> javaw = win::Utf16FromAnsi(javaHome + texts::kJavaw);
    const std::vector<wchar_t> java = win::Utf16FromAnsi(javaHome + texts::kJava);
    javawId_ = IdOf(javaw.data());
    javaId_ = IdOf(java.data());
    javaw_ = LongPathForm(javaw.data());
    java_ = LongPathForm(java.data());
}

bool RuntimeProcesses::Runs(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // A window gone meanwhile reads as untitled later and is skipped there.
    if (pid == 0) return true;
    for (size_t i = 0; i < knownCount_; ++i)
        if (known_[i].pid == pid) return known_[i].runtime;
    const bool runtime = IsRuntimeImage(pid, true);
    if (knownCount_ < sizeof known_ / sizeof known_[0]) known_[knownCount_++] = {pid, runtime};
    return runtime;
}

bool RuntimeProcesses::AnyProcessRuns() const {
    if (anyJava_) return false;
    // Invalid as a file handle is when the snapshot fails.
    win::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // Without the list nothing is known to run: the launch goes ahead.
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID != GetCurrentProcessId() && IsRuntimeImage(entry.th32ProcessID, false)) return true;
    return false;
}

bool RuntimeProcesses::IsRuntimeImage(DWORD pid, bool unexaminable) const {
    win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    std::vector<wchar_t> image(kPathRoom);
    DWORD size = kPathRoom;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) return unexaminable;
    if (anyJava_) {
        const wchar_t* name = image.data();
        for (const wchar_t* c = image.data(); *c; ++c)
            if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
        return lstrcmpiW(name, javaw_.data()) == 0 || lstrcmpiW(name, java_.data()) == 0;
    }
    const FileId id = IdOf(image.data());
    if (id.valid && (javawId_.valid || javaId_.valid)) return id == javawId_ || id == javaId_;
    // A file that cannot be opened: its name is all there is.
    const std::vector<wchar_t> path = LongPathForm(image.data());
    return lstrcmpiW(path.data(), javaw_.data()) == 0 || lstrcmpiW(path.data(), java_.data()) == 0;
}

} // namespace launcher
