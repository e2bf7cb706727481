#include "RuntimeProcesses.h"

#include "Handles.h"
#include "LaunchTexts.h"

std::string LongPathForm(const std::string& path) {
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = n > 0 && n < sizeof full ? std::string(full, n) : path;
    char longer[MAX_PATH * 4];
    n = GetLongPathNameA(result.c_str(), longer, sizeof longer);
    // A path that does not exist has no long form: compared as it is.
    if (n > 0 && n < sizeof longer) result.assign(longer, n);
    return result;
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
    auto it = known_.find(pid);
    if (it == known_.end()) it = known_.emplace(pid, IsRuntimeImage(pid)).first;
    return it->second;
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
