#include "LauncherFiles.h"

#include "LaunchTexts.h"
#include "ModuleFileName.h"

#include <windows.h>

bool MarkerFileExists() {
    DWORD attributes = GetFileAttributesA(texts::kMarkerFile);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LauncherDirectory() {
    const std::string path = win::ModuleFileName();
    std::string::size_type last = path.find_last_of("\\:");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}
