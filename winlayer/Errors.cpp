#include "Errors.h"

#include "HexText.h"

#include <windows.h>

#include <cstdint>

#include <string>

namespace win {

std::string Exception::Place() const {
    if (!place_.file) return std::string();
    char line[16];
    wsprintfA(line, ":%d", place_.line);
    return place_.file + std::string(line);
}

std::string SystemMessageText(unsigned long code) {
    char* buffer = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    if (n != 0 && buffer) {
        text.assign(buffer, n);
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

static std::string Win32ErrorMessage(const char* api, unsigned long code) {
    std::string prefix = std::string(api) + " failed with error " + std::to_string(code);
    std::string text = SystemMessageText(code);
    return text.empty() ? prefix : prefix + ": " + text;
}

EWin32Error::EWin32Error(const char* api, unsigned long code, SourcePlace place)
    : Exception(Win32ErrorMessage(api, code), place), code_(code) {}

EOleSysError OleError(long status, SourcePlace place) {
    std::string text = SystemMessageText(static_cast<unsigned long>(status));
    if (text.empty()) {
        text = "OLE error ";
        texts::AppendEightHexDigits(text, static_cast<std::uint32_t>(status), false);
    }
    return EOleSysError(text, place);
}

} // namespace win
