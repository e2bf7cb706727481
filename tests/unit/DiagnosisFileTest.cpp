// The diagnosis file as support reads it: a header naming the program, its mode,
// its process and folder; every line under its writer's process id and the time
// it came; the file set aside once it has grown past 1 MB, but never under a
// writer that still has it open; two writers' lines each whole; and a file even
// where the user's folder has a name outside the ANSI code page.
#include "DiagnosisFile.h"
#include "LaunchTexts.h"
#include "LauncherDesktop.h"
#include "LauncherLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using launcher::DiagnosisFile;
using launcher::LauncherLog;

namespace {

constexpr size_t kThreshold = 1024 * 1024;

std::string Utf8(const std::wstring& wide) {
    std::string out(wide.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH] = L"";
    const DWORD n = GetTempPathW(MAX_PATH, folder);
    std::wstring text(folder, n < MAX_PATH ? n : 0);
    if (!text.empty() && text.back() == L'\\') text.pop_back();
    return text;
}

// What a file holds, or nothing when it cannot be read.
bool ReadAll(const std::wstring& path, std::string& bytes) {
    win::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    bytes.clear();
    if (!file) return false;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return true;
}

bool WriteAll(const std::wstring& path, const std::string& bytes) {
    win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(bytes.size(), start) << "the file ends inside a line";
    return lines;
}

struct LogLine {
    unsigned long ms = 0, pid = 0;
    std::string text;
};

// "+<ms> [<pid>] <text>"
bool Parse(const std::string& line, LogLine& parsed) {
    const size_t open = line.find(" [");
    const size_t close = line.find("] ", open == std::string::npos ? 0 : open);
    if (line.empty() || line[0] != '+' || open == std::string::npos || close == std::string::npos) return false;
    parsed.ms = std::stoul(line.substr(1, open - 1));
    parsed.pid = std::stoul(line.substr(open + 2, close - open - 2));
    parsed.text = line.substr(close + 2);
    return true;
}

// When this process was created, in local time as the header gives it.
std::string CreationTimeText() {
    FILETIME created, exited, kernel, user, local;
    SYSTEMTIME t{};
    EXPECT_TRUE(GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user));
    EXPECT_TRUE(FileTimeToLocalFileTime(&created, &local) && FileTimeToSystemTime(&local, &t));
    char text[32];
    wsprintfA(text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
              t.wMilliseconds);
    return text;
}

// Minutes local time runs ahead of UTC, by the system's clock now.
long LocalAheadOfUtcMinutes() {
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    FILETIME l, u;
    EXPECT_TRUE(SystemTimeToFileTime(&local, &l) && SystemTimeToFileTime(&utc, &u));
    auto number = [](const FILETIME& t) { return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Read one after the other: the half minute rounds away what passed between.
    const long long ticksPerMinute = 60LL * 10000000;
    const long long ahead = number(l) - number(u);
    return static_cast<long>((ahead + (ahead < 0 ? -1 : 1) * ticksPerMinute / 2) / ticksPerMinute);
}

std::string ThisProgramsName() {
    char path[MAX_PATH * 4] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string full(path, n < sizeof path ? n : 0);
    return full.substr(full.find_last_of('\\') + 1);
}

// Milliseconds since this process was created, as the wall clock tells.
unsigned long long ProcessAge() {
    FILETIME now, created, exited, kernel, user;
    GetSystemTimeAsFileTime(&now);
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto number = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (number(now) - number(created)) / 10000;
}

// The user's local application data, pointed at a folder of the test's own for
// as long as the test runs (the user shell folder the system reads it from).
class Diagnosis : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* kValue = L"Local AppData";

    void SetUp() override { UseLocalAppData(L"plain"); }

    void UseLocalAppData(const std::wstring& user) {
        if (key_) TearDown();
        root_ = TempFolder() + L"\\TesmiroDiagnosisTest";
        user_ = root_ + L"\\" + user;
        local_ = user_ + L"\\Local";
        CreateDirectoryW(root_.c_str(), nullptr);
        CreateDirectoryW(user_.c_str(), nullptr);
        CreateDirectoryW(local_.c_str(), nullptr);
        RemoveFiles();
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key_.put()));
        savedSize_ = sizeof saved_;
        hadValue_ = RegQueryValueExW(key_.get(), kValue, nullptr, &savedType_, reinterpret_cast<BYTE*>(saved_), &savedSize_) ==
                    ERROR_SUCCESS;
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.get(), kValue, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(local_.c_str()),
                                                static_cast<DWORD>((local_.size() + 1) * sizeof(wchar_t))));
    }
    void TearDown() override {
        Restore();
        if (local_.empty()) return;
        RemoveFiles();
        RemoveDirectoryW(local_.c_str());
        RemoveDirectoryW(user_.c_str());
        RemoveDirectoryW(root_.c_str());
    }
    void Restore() {
        if (!key_) return;
        if (hadValue_) RegSetValueExW(key_.get(), kValue, 0, savedType_, reinterpret_cast<const BYTE*>(saved_), savedSize_);
        else RegDeleteValueW(key_.get(), kValue);
        key_.reset();
    }
    void RemoveFiles() {
        DeleteFileW(File().c_str());
        DeleteFileW(Older().c_str());
        RemoveDirectoryW(Folder().c_str());
    }

    std::wstring Folder() const { return local_ + L"\\Tesmiro"; }
    std::wstring File() const { return Folder() + L"\\tesmiro.log"; }
    std::wstring Older() const { return Folder() + L"\\tesmiro.1.log"; }
    std::string FileBytes() const {
        std::string bytes;
        EXPECT_TRUE(ReadAll(File(), bytes)) << "no tesmiro.log";
        return bytes;
    }
    // A file that was there before, of the given size.
    void FileBefore(size_t size) {
        CreateDirectoryW(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteAll(File(), std::string(size, 'o')));
    }

    std::wstring root_, user_, local_;
    win::RegKey key_;
    wchar_t saved_[1024] = L"";
    DWORD savedType_ = REG_EXPAND_SZ, savedSize_ = 0;
    bool hadValue_ = false;
};

// The header's time is the process's creation, the origin of every line's
// offset: a reader adds the two and gets the time a line came.
TEST_F(Diagnosis, TheHeaderNamesTheTimeProgramModeProcessAndFolder) {
    // The folder loses the backslash it ends in, except a drive's root, which is nothing without it.
    struct Case {
        const char* current;
        const char* shown;
    };
    // Run again in a zone off UTC (the lanes run in UTC): local time there must
    // really differ, or the header in UTC would pass too.
    char offset[16] = "";
    if (GetEnvironmentVariableA("TESMIRO_EXPECTED_UTC_OFFSET", offset, sizeof offset)) {
        ASSERT_EQ(std::atol(offset), LocalAheadOfUtcMinutes()) << "the session's time zone";
    }
    char saved[MAX_PATH * 4] = "";
    GetCurrentDirectoryA(sizeof saved, saved);
    const std::string temp = Utf8(TempFolder());
    for (const Case& c : {Case{"C:\\", "C:\\"}, Case{temp.c_str(), temp.c_str()}}) {
        SCOPED_TRACE(c.current);
        RemoveFiles();
        ASSERT_TRUE(SetCurrentDirectoryA(c.current));
        const std::string created = CreationTimeText();
        {
            DiagnosisFile file;
            file.Open();
        }
        SetCurrentDirectoryA(saved);
        const auto lines = Lines(FileBytes());
        ASSERT_EQ(1u, lines.size());
        const std::string& header = lines[0];
        ASSERT_GT(header.size(), created.size());
        EXPECT_EQ(created, header.substr(0, created.size())) << "not when the file was opened";
        // The unit test program has no version resource.
        EXPECT_EQ(" " + ThisProgramsName() + " version 0.0.0.0 mode " + texts::kLaunchMode + " pid " +
                      std::to_string(GetCurrentProcessId()) + " folder " + c.shown,
                  header.substr(created.size()));
    }
}

// Lines wait in memory until the file opens, and keep the time they came;
// the writer's process id tells launchers started together apart.
TEST_F(Diagnosis, EachLineCarriesItsWritersProcessAndTheTimeItCame) {
    constexpr unsigned kHeldBack = 300;
    std::string atOpen;
    unsigned long long ageBefore = 0, ageAfter = 0;
    {
        DiagnosisFile file;
        ageBefore = ProcessAge();
        file.Line("waited");
        ageAfter = ProcessAge();
        Sleep(kHeldBack); // a measured gap, no wait for anything
        file.Open();
        file.Line("came after the opening");
        ASSERT_TRUE(ReadAll(File(), atOpen));
        file.Line("came last");
    }
    const auto lines = Lines(atOpen);
    ASSERT_EQ(3u, lines.size()) << "written as it came, not when the writer goes";
    const auto all = Lines(FileBytes());
    ASSERT_EQ(4u, all.size());
    std::vector<LogLine> parsed(3);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Parse(all[i + 1], parsed[i])) << all[i + 1];
        EXPECT_EQ(GetCurrentProcessId(), parsed[i].pid) << all[i + 1];
    }
    EXPECT_EQ("waited", parsed[0].text);
    EXPECT_EQ("came after the opening", parsed[1].text);
    EXPECT_EQ("came last", parsed[2].text);
    // The wall clock is read once, so its step (up to 16 ms) allows some slack.
    EXPECT_GE(parsed[0].ms + 20, ageBefore);
    EXPECT_LE(parsed[0].ms, ageAfter + 20);
    EXPECT_GE(parsed[1].ms, parsed[0].ms + kHeldBack) << "the time a line came, not the time it was written";
    EXPECT_LE(parsed[1].ms, parsed[2].ms);
}

TEST_F(Diagnosis, AWriterThatNeverOpenedWritesWhatWaitedAsItGoes) {
    {
        DiagnosisFile file;
        file.Line("one");
        file.Line("two");
        std::string bytes;
        EXPECT_FALSE(ReadAll(File(), bytes)) << "the launch does not wait for the file";
    }
    const auto lines = Lines(FileBytes());
    ASSERT_EQ(3u, lines.size());
    LogLine one, two;
    ASSERT_TRUE(Parse(lines[1], one) && Parse(lines[2], two));
    EXPECT_EQ("one", one.text);
    EXPECT_EQ("two", two.text);
}

// Set aside only past 1 MB: the older file is replaced then, and left alone until then.
TEST_F(Diagnosis, AFileIsSetAsideOnlyOnceItHasGrownPastTheThreshold) {
    struct Case {
        const char* name;
        size_t before;
        bool setAside;
    };
    for (const Case& c : {Case{"no file", 0, false}, Case{"just at the threshold", kThreshold, false},
                          Case{"one byte past it", kThreshold + 1, true}}) {
        SCOPED_TRACE(c.name);
        RemoveFiles();
        CreateDirectoryW(Folder().c_str(), nullptr);
        if (c.before) FileBefore(c.before);
        ASSERT_TRUE(WriteAll(Older(), "older"));
        {
            DiagnosisFile file;
            file.Line("this run");
        }
        std::string older;
        ASSERT_TRUE(ReadAll(Older(), older));
        EXPECT_EQ(c.setAside ? std::string(c.before, 'o') : "older", older);
        const std::string bytes = FileBytes();
        const size_t kept = c.setAside ? 0 : c.before;
        EXPECT_EQ(std::string(kept, 'o'), bytes.substr(0, kept)) << "what was there, first";
        const auto lines = Lines(bytes.substr(kept));
        ASSERT_EQ(2u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find(" pid ")) << "this run's header";
        EXPECT_NE(std::string::npos, lines[1].find("] this run"));
    }
}

// Two writers on one file (as launchers started together are), their lines
// taking turns: each line lands whole at the end, after the other writer's.
TEST_F(Diagnosis, TwoWritersEachAppendAfterTheOther) {
    constexpr int kLines = 50;
    const std::string first = "first writer ", second = "second, longer writer ";
    {
        DiagnosisFile a, b;
        a.Open();
        b.Open();
        for (int i = 0; i < kLines; ++i) {
            a.Line(first + std::to_string(i));
            b.Line(second + std::to_string(i));
        }
    }
    const auto lines = Lines(FileBytes());
    ASSERT_EQ(2u + 2 * kLines, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(" pid ")) << "the first writer's header";
    EXPECT_NE(std::string::npos, lines[1].find(" pid ")) << "the second writer's header";
    for (int i = 0; i < 2 * kLines; ++i) {
        LogLine line;
        ASSERT_TRUE(Parse(lines[2 + i], line)) << lines[2 + i];
        EXPECT_EQ((i % 2 ? second : first) + std::to_string(i / 2), line.text);
    }
}

// Two writers writing at the same moment, each on its own thread: no line is lost
// or torn (under Wine, appending writes that meet could land at one offset).
TEST_F(Diagnosis, TwoWritersAtOnceLoseNoLine) {
    // Writes meet seldom: a few hundred lines lost one in about thirty runs without
    // the lock, these lose some in every run.
    constexpr int kLines = 10000;
    {
        DiagnosisFile a, b;
        a.Open();
        b.Open();
        // Both start at one signal: the thread's own start would otherwise let the
        // first writer run well ahead.
        win::Handle start(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(start);
        struct Writer {
            DiagnosisFile* file;
            const char* text;
            HANDLE start;
            static DWORD WINAPI Run(void* self) {
                const auto* w = static_cast<Writer*>(self);
                WaitForSingleObject(w->start, INFINITE);
                for (int i = 0; i < kLines; ++i) w->file->Line(w->text + std::to_string(i));
                return 0;
            }
        } second{&b, "second writer ", start.get()}, first{&a, "first writer ", start.get()};
        win::Handle other(CreateThread(nullptr, 0, Writer::Run, &second, 0, nullptr));
        ASSERT_TRUE(other);
        SetEvent(start.get());
        Writer::Run(&first);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other.get(), 30000));
    }
    const auto lines = Lines(FileBytes());
    ASSERT_EQ(2u + 2 * kLines, lines.size());
    int first = 0, second = 0;
    for (size_t i = 2; i < lines.size(); ++i) {
        LogLine line;
        ASSERT_TRUE(Parse(lines[i], line)) << lines[i];
        // Each writer's lines in its own order.
        if (line.text == "first writer " + std::to_string(first)) ++first;
        else if (line.text == "second writer " + std::to_string(second)) ++second;
        else ADD_FAILURE() << "out of order or torn: " << line.text;
    }
    EXPECT_EQ(kLines, first);
    EXPECT_EQ(kLines, second);
}

TEST_F(Diagnosis, AFileOverTheThresholdIsNotSetAsideUnderItsWriter) {
    DiagnosisFile writer;
    writer.Open();
    {
        // It grows past the threshold meanwhile, through another writer's share modes.
        win::FileHandle other(CreateFileW(File().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(other);
        const std::string filler(kThreshold + 1, 'o');
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(other.get(), filler.data(), static_cast<DWORD>(filler.size()), &written, nullptr));
    }
    {
        DiagnosisFile later;
        later.Open();
    }
    writer.Line("still in the file");
    std::string older;
    EXPECT_FALSE(ReadAll(Older(), older)) << "set aside under its writer";
    EXPECT_NE(std::string::npos, FileBytes().find("] still in the file\r\n"));
}

// A user whose profile folder's name lies outside the ANSI code page.
TEST_F(Diagnosis, AFolderNameOutsideTheCodePageStillGetsTheFile) {
    // \u0141ukasz \u674E: a Polish and a Chinese name, in no Western code page.
    UseLocalAppData(L"\u0141ukasz \u674E");
    {
        DiagnosisFile file;
        file.Line("written");
    }
    const auto lines = Lines(FileBytes());
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[1].find("] written"));
}

// The screen and the display as the launcher's log and a search's desktop reach
// them: the log box's lines, and a splash that cannot be made.
class RecordingScreen final : public launcher::LauncherScreen, public run::Display {
public:
    std::vector<std::string> shown;
    void ShowLine(const std::string& line) override { shown.push_back(line); }
    win::TForm::HandlerHold HoldInput() override { return win::TForm::HandlerHold(form_); }
    bool Closing() const override { return false; }
    win::UdpEndpoint* WakeUpEndpoint() override { return nullptr; }

    void ClearLog() override {}
    void Log(const std::string&) override {}
    void RestoreWindow() noexcept override {}
    void MinimiseWindow() noexcept override {}
    void ShowMessage(const std::string&) override {}
    void ShowKeepOpenWarning() override {}
    void ShowError(const std::exception_ptr&) noexcept override {}
    void StartTimer() override {}
    void StopTimer() noexcept override {}
    void ShowSplash() override { throw win::EWin32Error("CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY, kSplashPlace); }
    void HideSplash() noexcept override {}
    void CloseWindow() noexcept override {}

    static constexpr win::SourcePlace kSplashPlace{"splash/SplashWindow.cpp", 42};

private:
    win::TForm form_;
};

// A system's own line goes to the file, then to the log box; every error, shown or
// only logged, is one "Error:" line in the file with what was being done and where
// it was raised, and never a line in the box. A splash a search cannot make is one
// of them, and the search goes on.
TEST_F(Diagnosis, EveryErrorIsOneLineWithWhatWasBeingDoneAndItsPlace) {
    RecordingScreen screen;
    std::string splashError;
    {
        LauncherLog log;
        log.ShowOn(&screen);
        log.Line("Application Path =C:\\app\\");
        const win::EInOutError denied("File access denied", ERROR_ACCESS_DENIED, {"artefacts/StartScript.cpp", 7});
        log.Error(denied, "writing tesmiro.bat");
        log.Error("Unknown error", "");
        try {
            throw std::runtime_error("Out of system resources");
        } catch (...) {
            log.CurrentError("showing the splash");
        }
        launcher::WakeUpSender wakeUp(log);
        launcher::LauncherDesktop desktop("C:\\jre", 0, {wakeUp, log, screen, &screen});
        EXPECT_FALSE(desktop.ShowSplash());
        try {
            screen.ShowSplash();
        } catch (const win::Exception& e) {
            splashError = e.what();
        }
        log.File().Open();
    }
    std::vector<std::string> texts;
    for (const std::string& line : Lines(FileBytes())) {
        LogLine parsed;
        if (Parse(line, parsed)) texts.push_back(parsed.text);
    }
    EXPECT_EQ((std::vector<std::string>{"Application Path =C:\\app\\",
                                        "Error: File access denied (writing tesmiro.bat, artefacts/StartScript.cpp:7)",
                                        "Error: Unknown error",
                                        "Error: Out of system resources (showing the splash)",
                                        "Error: " + splashError + " (showing the splash, splash/SplashWindow.cpp:42)"}),
              texts);
    EXPECT_EQ(std::vector<std::string>{"Application Path =C:\\app\\"}, screen.shown);
}

} // namespace
