// ANSI text where an interface needs UTF-16 or UTF-8.
#pragma once
#include <string>
#include <vector>

namespace win {

// UTF-16 from the ANSI code page, NUL-terminated. A vector, not std::wstring: the
// wide string's library code would be the largest part of the program.
std::vector<wchar_t> Utf16FromAnsi(const std::string& text);

// UTF-8 from the ANSI code page; the text unchanged if it cannot be converted.
std::string Utf8FromAnsi(const std::string& text);

} // namespace win
