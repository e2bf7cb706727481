#include "Registry.h"

#include "Errors.h"

namespace win {

namespace {
// 16383 characters, the registry's limit for a value name, at two bytes each.
constexpr size_t kMaxValueNameBytes = 16383 * 2 + 1;
} // namespace

TRegistry::TRegistry(REGSAM access) : access_(access) {}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    bool relative = key.empty() || key[0] != '\\';
    std::string path = relative ? key : key.substr(1);
    HKEY parent = (relative && current_) ? current_.get() : root_;
    win::RegKey opened;
    LONG status;
    if (canCreate) {
        status = RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr,
                                 opened.put(), nullptr);
    } else {
        status = RegOpenKeyExA(parent, path.c_str(), 0, access_, opened.put());
    }
    if (status != ERROR_SUCCESS) return false;
    current_ = std::move(opened);
    return true;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    DWORD count = 0, maxNameLength = 0;
    if (!current_ || RegQueryInfoKeyA(current_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                      &maxNameLength, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    // The longest name is counted in characters; on a double-byte code page each
    // may take two bytes. A name that is longer still grows the buffer.
    std::string buffer(maxNameLength * 2 + 1, '\0');
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        LONG status = RegEnumValueA(current_.get(), i, &buffer[0], &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA && buffer.size() < kMaxValueNameBytes) {
            buffer.assign(kMaxValueNameBytes, '\0');
            length = static_cast<DWORD>(buffer.size());
            status = RegEnumValueA(current_.get(), i, &buffer[0], &length, nullptr, nullptr, nullptr, nullptr);
        }
        if (status == ERROR_SUCCESS) names.emplace_back(buffer.data(), length);
    }
    return names;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return current_ && RegQueryValueExA(current_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                           ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& name) const {
    DWORD type = REG_NONE, size = 0;
    if (!current_ ||
        RegQueryValueExA(current_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size == 0)
        return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ) TESMIRO_RAISE(ERegistryException, "Invalid data type for '" + name + "'");
    // One byte more than asked for, so data stored without its NUL still ends.
    std::string data(size + 1, '\0');
    DWORD read = size;
    if (RegQueryValueExA(current_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &read) !=
        ERROR_SUCCESS)
        TESMIRO_RAISE(ERegistryException, "Failed to get data for '" + name + "'");
    data.resize(data.find('\0'));
    return data;
}

TRegIniFile::TRegIniFile(const std::string& keyName) : registry_(KEY_ALL_ACCESS) {
    registry_.SetRootKey(HKEY_CURRENT_USER);
    // A key that cannot be opened or created reads as empty, like a missing value.
    registry_.OpenKey(keyName, true);
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) {
    if (!registry_.CurrentKey()) return defaultValue;
    TRegistry sectionKey(KEY_ALL_ACCESS);
    sectionKey.SetRootKey(registry_.CurrentKey());
    if (!sectionKey.OpenKey(section, false)) return defaultValue;
    if (!sectionKey.ValueExists(ident)) return defaultValue;
    return sectionKey.ReadString(ident);
}

} // namespace win
