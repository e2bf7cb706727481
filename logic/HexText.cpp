#include "HexText.h"

namespace texts {

void AppendEightHexDigits(std::string& text, std::uint32_t value, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
}

} // namespace texts
