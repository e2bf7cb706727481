#include "LauncherFiles.h"

#include "LaunchTexts.h"
#include "ModuleFileName.h"
#include "PathText.h"

#include <windows.h>

namespace launcher {

bool MarkerFileExists() {
    DWORD attributes = GetFileAttributesA(texts::kMarkerFile);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LauncherDirectory() {
    const std::string path = win::ModuleFileName();
    return path.substr(0, texts::FileNameStart(path));
}

} // namespace launcher
