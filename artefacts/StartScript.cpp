#include "StartScript.h"

#include "Errors.h"
#include "Handles.h"
#include "InOutMessage.h"

namespace artefacts {

namespace {

win::EInOutError InOutError(DWORD code, win::SourcePlace place) {
    return win::EInOutError(texts::InOutErrorMessage(code), code, place);
}

} // namespace

void WriteStartScript(const std::string& commandLine) {
    win::FileHandle file(CreateFileA("tesmiro.bat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) TESMIRO_RAISE(InOutError, GetLastError());

    const std::string line = commandLine + "\r\n";
    DWORD written = 0;
    if (!WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        TESMIRO_RAISE(InOutError, GetLastError());
    if (written != line.size()) TESMIRO_RAISE(InOutError, 101); // a short write means the disk is full

    // Closed here, not by the owner: a close that fails may have lost the data.
    HANDLE h = file.release();
    if (!CloseHandle(h)) TESMIRO_RAISE(InOutError, GetLastError());
}

} // namespace artefacts
