#include "RuntimeProcesses.h"

#include "Handles.h"
#include "LaunchTexts.h"

std::string LongPathForm(const std::string& path) {
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) lstrcpynA(full, path.c_str(), sizeof full);
    char longer[MAX_PATH * 4];
    n = GetLongPathNameA(full, longer, sizeof longer);
    // A path that does not exist has no long form: compared as it is.
    return n > 0 && n < sizeof longer ? longer : full;
}

RuntimeProcesses::RuntimeProcesses(const std::string& javaHome) {
    if (javaHome.empty()) return;
    javaw_ = LongPathForm(javaHome + texts::kJavaw);
    java_ = LongPathForm(javaHome + texts::kJava);
}

bool RuntimeProcesses::Runs(HWND window) {
    if (javaw_.empty()) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // A window gone meanwhile reads as untitled later and is skipped there.
    if (pid == 0) return true;
    for (size_t i = 0; i < knownCount_; ++i)
        if (known_[i].pid == pid) return known_[i].runtime;
    const bool runtime = IsRuntimeImage(pid);
    if (knownCount_ < sizeof known_ / sizeof known_[0]) known_[knownCount_++] = {pid, runtime};
    return runtime;
}

bool RuntimeProcesses::IsRuntimeImage(DWORD pid) const {
    win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    char image[MAX_PATH * 4];
    DWORD size = sizeof image;
    // A process that cannot be examined is taken for the application, as before.
    if (!process || !QueryFullProcessImageNameA(process.get(), 0, image, &size)) return true;
    const std::string path = LongPathForm(std::string(image, size));
    return lstrcmpiA(path.c_str(), javaw_.c_str()) == 0 || lstrcmpiA(path.c_str(), java_.c_str()) == 0;
}
