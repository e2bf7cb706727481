// The one-line start script "tesmiro.bat" in the current directory.
#include "Unit1.h"

#include "Errors.h"
#include "Handles.h"
#include "InOutMessage.h"

namespace {

vcl::EInOutError InOutError(DWORD code) { return vcl::EInOutError(InOutErrorMessage(code), code); }

} // namespace

void TForm1::CreateBatchFile(const std::string& CommandLine) {
    win::FileHandle file(CreateFileA("tesmiro.bat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw InOutError(GetLastError());

    const std::string line = CommandLine + "\r\n";
    DWORD written = 0;
    if (!WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        throw InOutError(GetLastError());
    if (written != line.size()) throw InOutError(101); // a short write means the disk is full

    HANDLE h = file.release();
    if (!CloseHandle(h)) throw InOutError(GetLastError());
}
