// The registry accessor against the real registry, under a scratch key of HKCU.
#include "Errors.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kScratch = "Software\\TesmiroTest\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 key_.put(), nullptr));
    }
    void TearDown() override {
        key_.reset();
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
    }
    void Set(const char* name, DWORD type, const std::string& data) {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key_.get(), name, 0, type,
                                                reinterpret_cast<const BYTE*>(data.data()),
                                                static_cast<DWORD>(data.size())));
    }
    win::RegKey key_;
};

// On a double-byte code page a value name takes more bytes than characters: it is
// listed all the same, and one of the wrong type raises when read.
TEST_F(RegistryTest, ValueNamesOfMoreBytesThanCharactersAreListed) {
    if (GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (CTest entry registry_ja_jp)";
    const wchar_t text[] = L"\u65E5\u672C\u8A9E"; // three characters, six bytes in code page 932
    const wchar_t number[] = L"\u6570\u5024";
    const wchar_t data[] = L"x";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.get(), text, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data));
    const DWORD one = 1;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.get(), number, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one));
    Set("a", REG_SZ, std::string("y\0", 2));
    auto ansi = [](const wchar_t* wide) {
        char bytes[64] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, bytes, sizeof bytes, nullptr, nullptr);
        return std::string(bytes);
    };
    ASSERT_EQ(6u, ansi(text).size());
    win::TRegistry r(KEY_READ);
    r.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(r.OpenKey(std::string("\\") + kScratch, false));
    auto names = r.GetValueNames();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {ansi(text), ansi(number), "a"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, names);
    EXPECT_EQ("x", r.ReadString(ansi(text)));
    try {
        r.ReadString(ansi(number));
        ADD_FAILURE() << "no error for a number";
    } catch (const win::ERegistryException& e) {
        EXPECT_EQ("Invalid data type for '" + ansi(number) + "'", std::string(e.what()));
    }
}

TEST_F(RegistryTest, ReadStringByTypeAndContent) {
    Set("sz", REG_SZ, std::string("plain\0", 6));
    Set("expand", REG_EXPAND_SZ, std::string("%PATH%\0", 7));
    Set("nul", REG_SZ, std::string("cut\0here\0", 9));
    Set("unterminated", REG_SZ, "noterm");
    Set("emptybin", REG_BINARY, "");
    win::TRegistry r(KEY_READ);
    r.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(r.OpenKey(std::string("\\") + kScratch, false));
    EXPECT_EQ("plain", r.ReadString("sz"));
    EXPECT_EQ("%PATH%", r.ReadString("expand"));
    EXPECT_EQ("cut", r.ReadString("nul"));
    EXPECT_EQ("noterm", r.ReadString("unterminated"));
    EXPECT_EQ("", r.ReadString("emptybin"));
    EXPECT_EQ("", r.ReadString("absent"));
}

TEST_F(RegistryTest, OtherTypesWithDataRaiseInvalidDataType) {
    DWORD value = 1;
    Set("num", REG_DWORD, std::string(reinterpret_cast<char*>(&value), 4));
    Set("bin", REG_BINARY, "ab");
    win::TRegistry r(KEY_READ);
    r.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(r.OpenKey(std::string("\\") + kScratch, false));
    for (const char* name : {"num", "bin"}) {
        try {
            r.ReadString(name);
            ADD_FAILURE() << name << " read without error";
        } catch (const win::ERegistryException& e) {
            EXPECT_EQ(std::string("Invalid data type for '") + name + "'", e.what());
        }
    }
}

TEST_F(RegistryTest, ValueNamesInEnumerationOrderAndMissingKeys) {
    Set("b", REG_SZ, "1");
    Set("a", REG_SZ, "2");
    win::TRegistry r(KEY_READ);
    r.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(r.OpenKey("\\Software\\TesmiroTest\\Missing", false));
    EXPECT_TRUE(r.GetValueNames().empty());
    ASSERT_TRUE(r.OpenKey(std::string("\\") + kScratch, false));
    std::vector<std::string> expected;
    for (DWORD i = 0;; ++i) {
        char name[64];
        DWORD length = sizeof name;
        if (RegEnumValueA(key_.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        expected.emplace_back(name, length);
    }
    EXPECT_EQ(expected, r.GetValueNames());
}

TEST_F(RegistryTest, IniFileReadsSectionValueOrDefault) {
    win::RegKey section;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(key_.get(), "Shell Folders", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             section.put(), nullptr));
    RegSetValueExA(section.get(), "Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\desk"), 8);
    win::TRegIniFile ini(kScratch);
    EXPECT_EQ("C:\\desk", ini.ReadString("Shell Folders", "Desktop", "dflt"));
    EXPECT_EQ("dflt", ini.ReadString("Shell Folders", "Missing", "dflt"));
    EXPECT_EQ("dflt", ini.ReadString("No Section", "Desktop", "dflt"));
    // The desktop text empty: no folder (the launcher then saves no desktop copy,
    // rather than one in the drive's root); a number: the registry's error.
    RegSetValueExA(section.get(), "Empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    EXPECT_EQ("", ini.ReadString("Shell Folders", "Empty", "dflt"));
    const DWORD number = 7;
    RegSetValueExA(section.get(), "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    try {
        ini.ReadString("Shell Folders", "Number", "dflt");
        ADD_FAILURE() << "a number is no folder";
    } catch (const win::ERegistryException& e) {
        EXPECT_STREQ("Invalid data type for 'Number'", e.what());
    }
    win::TRegIniFile created("Software\\TesmiroTest\\Registry\\Created");
    win::RegKey check;
    EXPECT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\TesmiroTest\\Registry\\Created", 0, KEY_READ, check.put()));
}

} // namespace
