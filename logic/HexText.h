// Numbers as hexadecimal text.
#pragma once
#include <cstdint>
#include <string>

namespace texts {

// Appends all eight digits of a 32-bit value, upper or lower case.
void AppendEightHexDigits(std::string& text, std::uint32_t value, bool upperCase);

} // namespace texts
