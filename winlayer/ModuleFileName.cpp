#include "ModuleFileName.h"

#include "PathRoom.h"

#include <windows.h>

namespace win {

std::string ModuleFileName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2); // cut: try again with room to spare
    }
}

std::string CurrentFolder() {
    char folder[kPathRoom] = "";
    const DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    std::string text = n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
    if (!text.empty() && text.back() != '\\') text += '\\';
    return text;
}

} // namespace win
