#include "AnsiText.h"

#include <windows.h>

namespace win {

std::vector<wchar_t> Utf16FromAnsi(const std::string& text) {
    const int size = static_cast<int>(text.size()) + 1; // with the closing NUL
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, wide.data(), n);
    return wide;
}

std::string Utf8FromAnsi(const std::string& text) {
    const std::vector<wchar_t> wide = Utf16FromAnsi(text);
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return text;
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, &utf8[0], n, nullptr, nullptr);
    utf8.pop_back(); // the closing NUL
    return utf8;
}

} // namespace win
