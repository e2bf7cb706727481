// Registry accessors: one open key at a time, value names in enumeration order,
// values read as text with the errors the launcher reports.
#pragma once
#include <string>
#include <vector>

#include "Handles.h"

namespace win {

class TRegistry {
public:
    explicit TRegistry(REGSAM access);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void SetRootKey(HKEY root) { root_ = root; }
    // Opens a key below the root (a leading backslash is ignored), or below the
    // open key for a relative name; true only when the system call succeeds.
    bool OpenKey(const std::string& key, bool canCreate);
    HKEY CurrentKey() const { return current_.get(); }

    // Names of the open key's values; empty when the key cannot be queried.
    std::vector<std::string> GetValueNames() const;
    bool ValueExists(const std::string& name) const;

    // Absent or empty values read as ""; REG_SZ and REG_EXPAND_SZ as their data up
    // to the first NUL, unexpanded; any other type with data raises
    // ERegistryException "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name) const;

private:
    HKEY root_ = HKEY_CURRENT_USER;
    REGSAM access_;
    win::RegKey current_;
};

// Ini-style reading of a key below HKEY_CURRENT_USER, created if missing:
// sections are subkeys, idents are values.
// Failures: a key or section that cannot be opened or created reads as the
// default; a value of another type raises as TRegistry::ReadString does.
class TRegIniFile {
public:
    explicit TRegIniFile(const std::string& keyName);
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue);

private:
    TRegistry registry_;
};

} // namespace win
