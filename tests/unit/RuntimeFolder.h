// A runtime folder for a test: JavaHome\bin holding this test program under
// another path (a hard link), a copy of it, or nothing.
#pragma once
#include "Handles.h"

#include <string>
#include <vector>

namespace unit {

inline std::wstring ThisProgram() {
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return std::wstring(path.data(), n < path.size() ? n : 0);
}

// Unique among runs too: process ids come back from one Wine session to the next.
inline std::wstring UniqueName() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

inline std::string Ansi(const std::wstring& wide) {
    char text[MAX_PATH * 4] = "";
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
    return text;
}

enum class Placed { Nothing, HardLink, Copy };

// A runtime folder of its own beside this program (a hard link must stay on its
// volume), removed when the test ends. A link to this running program cannot be
// deleted until the program ends (under Wine): the next run removes it.
class RuntimeFolder {
public:
    RuntimeFolder(const wchar_t* program, Placed placed) {
        static int made = 0;
        const std::wstring self = ThisProgram();
        root_ = self.substr(0, self.find_last_of(L'\\')) + L"\\TesmiroRuntimeTest";
        home_ = root_ + L"\\" + UniqueName() + L"." + std::to_wstring(made++);
        CreateDirectoryW(root_.c_str(), nullptr);
        RemoveLeftBehind(root_);
        CreateDirectoryW(home_.c_str(), nullptr);
        CreateDirectoryW((home_ + L"\\bin").c_str(), nullptr);
        if (placed == Placed::Nothing) return;
        file_ = home_ + L"\\bin\\" + program;
        DeleteFileW(file_.c_str());
        made_ = placed == Placed::HardLink ? CreateHardLinkW(file_.c_str(), self.c_str(), nullptr)
                                           : Copy(self, file_);
        error_ = GetLastError();
    }
    ~RuntimeFolder() { Remove(home_); }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    bool Made() const { return file_.empty() || made_; }
    DWORD Error() const { return error_; }
    std::string JavaHome() const { return Ansi(home_); }
    const std::wstring& File() const { return file_; }

private:
    std::wstring root_, home_, file_;
    bool made_ = false;
    DWORD error_ = 0;

    static void Remove(const std::wstring& home) {
        for (const wchar_t* program : {L"\\bin\\javaw.exe", L"\\bin\\java.exe"}) DeleteFileW((home + program).c_str());
        RemoveDirectoryW((home + L"\\bin").c_str());
        RemoveDirectoryW(home.c_str());
    }
    static void RemoveLeftBehind(const std::wstring& root) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((root + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if (found.cFileName[0] != L'.') Remove(root + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    // Byte for byte: another file with the same content.
    static bool Copy(const std::wstring& from, const std::wstring& to) {
        win::FileHandle in(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        win::FileHandle out(CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!in || !out) return false;
        char buffer[65536];
        DWORD read = 0, written = 0;
        while (ReadFile(in.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
            if (!WriteFile(out.get(), buffer, read, &written, nullptr) || written != read) return false;
        return true;
    }
};

} // namespace unit
