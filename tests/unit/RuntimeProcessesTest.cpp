// Which processes run the runtime: a process counts when its program is the very
// file of JavaHome\bin\javaw.exe or java.exe, whatever path led to either; a copy
// of that file is another program. The runtimes here are folders whose bin holds
// this test program under another path (a hard link), or a copy of it.
#include "RuntimeProcesses.h"

#include "Handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring ThisProgram() {
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return std::wstring(path.data(), n < path.size() ? n : 0);
}

std::string Ansi(const std::wstring& wide) {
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
        home_ = root_ + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(made++);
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

win::Window OwnWindow() {
    return win::Window(
        CreateWindowExA(0, "STATIC", "runtime test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
}

struct RuntimeCase {
    const char* name;
    const wchar_t* program; // the runtime's program that is placed
    Placed placed;
    bool runs;
};

const RuntimeCase kCases[] = {
    {"javaw.exe is this program under another path", L"javaw.exe", Placed::HardLink, true},
    {"java.exe is this program under another path", L"java.exe", Placed::HardLink, true},
    {"javaw.exe is a copy of this program", L"javaw.exe", Placed::Copy, false},
    {"the runtime's programs are missing", L"javaw.exe", Placed::Nothing, false},
};

TEST(RuntimeProcesses, AWindowCountsWhenItsProcessRunsTheRuntimesVeryFile) {
    win::Window window = OwnWindow();
    ASSERT_TRUE(window);
    for (const RuntimeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RuntimeFolder runtime(c.program, c.placed);
        ASSERT_TRUE(runtime.Made()) << runtime.Error();
        RuntimeProcesses processes(runtime.JavaHome());
        EXPECT_EQ(c.runs, processes.Runs(window.get()));
    }
}

TEST(RuntimeProcesses, NoWindowCountsWithoutAJavaHomeAndAGoneOneAlways) {
    win::Window window = OwnWindow();
    ASSERT_TRUE(window);
    RuntimeProcesses none("");
    EXPECT_FALSE(none.Runs(window.get()));

    RuntimeFolder runtime(L"javaw.exe", Placed::Copy);
    ASSERT_TRUE(runtime.Made()) << runtime.Error();
    RuntimeProcesses other(runtime.JavaHome());
    const HWND gone = window.get();
    window.reset();
    // Its process cannot be told: it is read untitled later and passed by there.
    EXPECT_TRUE(other.Runs(gone));
}

// Another process started through this program's own path, while the runtime
// reads it through a hard link; this process itself never counts.
TEST(RuntimeProcesses, AnotherProcessOfTheRuntimesFileRunsWhateverPathStartedIt) {
    for (const RuntimeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RuntimeFolder runtime(c.program, c.placed);
        ASSERT_TRUE(runtime.Made()) << runtime.Error();
        RuntimeProcesses processes(runtime.JavaHome());
        EXPECT_FALSE(processes.AnyProcessRuns()) << "before the other process";

        std::wstring command = L"\"" + ThisProgram() + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        // Suspended: it only has to exist while it is looked for.
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                   &startup, &started));
        win::Handle process(started.hProcess), thread(started.hThread);
        EXPECT_EQ(c.runs, processes.AnyProcessRuns());
        TerminateProcess(process.get(), 0);
        WaitForSingleObject(process.get(), INFINITE);
    }
}

} // namespace
