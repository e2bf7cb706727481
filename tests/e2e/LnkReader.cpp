#include "LnkReader.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

namespace e2e {

namespace {
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& b, size_t at) {
    uint16_t v = 0;
    if (at + 2 <= b.size()) std::memcpy(&v, b.data() + at, 2);
    return v;
}
std::string CString(const std::string& b, size_t at) {
    if (at >= b.size()) return "";
    return std::string(b.c_str() + at);
}
} // namespace

ShellLink ReadShellLink(const std::string& b) {
    ShellLink link;
    static const unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    if (b.size() < 0x4C || U32(b, 0) != 0x4C || std::memcmp(b.data() + 4, kClsid, 16) != 0) return link;
    const uint32_t flags = U32(b, 0x14);
    link.iconIndex = static_cast<int>(U32(b, 0x38));
    link.showCommand = static_cast<int>(U32(b, 0x3C));
    size_t at = 0x4C;
    if (flags & 0x1) at += 2 + U16(b, at); // item id list
    if (flags & 0x2) {                     // link info
        const uint32_t size = U32(b, at);
        const uint32_t infoFlags = U32(b, at + 8);
        if (infoFlags & 0x1) link.target = CString(b, at + U32(b, at + 0x10));
        link.target += CString(b, at + U32(b, at + 0x18));
        at += size;
    }
    const bool unicode = (flags & 0x80) != 0;
    auto next = [&]() {
        const uint16_t count = U16(b, at);
        at += 2;
        std::string text;
        if (unicode) {
            std::wstring wide(count, L'\0');
            if (at + count * 2u <= b.size()) std::memcpy(&wide[0], b.data() + at, count * 2u);
            at += count * 2u;
            int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
            text.assign(static_cast<size_t>(n), '\0');
            if (n) WideCharToMultiByte(CP_ACP, 0, wide.data(), count, &text[0], n, nullptr, nullptr);
        } else {
            text = b.substr(at, count);
            at += count;
        }
        // Some writers count the terminating NUL in.
        return text.substr(0, text.find('\0'));
    };
    if (flags & 0x4) next(); // name
    if (flags & 0x8) next(); // relative path
    if (flags & 0x10) link.workingDirectory = next();
    if (flags & 0x20) link.arguments = next();
    if (flags & 0x40) link.iconLocation = next();
    link.valid = at <= b.size();
    return link;
}

} // namespace e2e
