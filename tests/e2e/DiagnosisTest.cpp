// The diagnosis file a standard user can send: tesmiro.log in the Tesmiro folder
// of the user's local application data, and the log box as the user may edit it.
#include "Fixture.h"
#include "WindowHost.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

namespace e2e {
namespace {


// The file version of a program, as its properties show it.
std::string FileVersion(const std::string& path) {
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeA(path.c_str(), &ignored));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (data.empty() || !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info)
        return "(none)";
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." + std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." + std::to_string(LOWORD(info->dwFileVersionLS));
}

std::string Utf8FromAnsi(const std::string& ansi) {
    wchar_t wide[4096];
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide, 4096);
    char utf8[8192];
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, static_cast<size_t>(m));
}

class Diagnosis : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        folder_ = LocalAppData() + "\\Tesmiro";
        ASSERT_NE("\\Tesmiro", folder_);
        DeleteFileA(File().c_str());
        DeleteFileA(Older().c_str());
        DeleteFileA(folder_.c_str()); // a file of that name, left by a test
        RemoveDirectoryA(folder_.c_str());
    }
    void TearDown() override {
        LauncherTest::TearDown();
        DeleteFileA(folder_.c_str());
    }
    // Launched, but it never shows a window: the launcher keeps waiting.
    void ApplicationNeverAnswers() {
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", kNever}});
    }
    std::string File() const { return folder_ + "\\tesmiro.log"; }
    std::string Older() const { return folder_ + "\\tesmiro.1.log"; }

    // The typical start to its end; returns the launcher log as it stood at the hand-over.
    std::vector<std::string> TypicalRun(const std::string& exe) {
        RegisterFakeRuntime();
        // The application's splash stays until the end: gone after the stand-in's usual
        // 1.5 s, a tick on a slow machine finds only the frame that follows it.
        StandInSettings({{"SplashDelayMs", -1}, {"SplashMs", kNever}});
        // Counted before the start: the launch may come before the window is ready.
        const size_t starts = StandInStarts().size();
        // Held from the start: a real tick on a slow machine would otherwise find the
        // application's frame, and the launcher hand over, before its splash.
        auto held = std::make_unique<LauncherTicksHeld>();
        EXPECT_TRUE(held->ok());
        auto launcher = Start(exe);
        EXPECT_TRUE(launcher->WaitReady());
        EXPECT_TRUE(WaitStandInStarts(starts + 1, 20000));
        ShowStandInSplash();
        // Its splash up before the first tick: a tick that finds only the frame, which
        // answers, hands over at once, and the splash is never seen.
        EXPECT_TRUE(driver::WaitUntil([] { return driver::FindWindowOf(0, kAppSplashClass) != nullptr; }, 20000));
        EXPECT_TRUE(launcher->TickUntilLogLine(kAppSplashLine, 30000));
        const auto log = launcher->Log();
        held.reset();
        EXPECT_TRUE(launcher->WaitExit(10000));
        // The next run must find no application running.
        for (const StandInStart& start : StandInStarts()) {
            win::Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, start.pid));
            if (process && TerminateProcess(process.get(), 1)) WaitForSingleObject(process.get(), 5000);
        }
        SetResponseState(0);
        return log;
    }

    // The lines of the file, one run each: header first.
    std::vector<std::vector<std::string>> Runs() const {
        std::vector<std::vector<std::string>> runs;
        for (const std::string& line : driver::SplitLines(ReadFileBytes(File()))) {
            if (line.empty()) continue;
            if (line[0] != '+') runs.emplace_back();
            if (!runs.empty()) runs.back().push_back(line);
        }
        return runs;
    }
    // A run's log lines without their "+<ms> [<pid>] " prefix: the times must
    // rise, and each line names the process of the run's header.
    static std::vector<std::string> Lines(const std::vector<std::string>& run) {
        std::vector<std::string> lines;
        const size_t pidAt = run[0].find(" pid ");
        EXPECT_NE(std::string::npos, pidAt) << run[0];
        const unsigned long pid = std::stoul(run[0].substr(pidAt + 5));
        unsigned long last = 0;
        for (size_t i = 1; i < run.size(); ++i) {
            DiagnosisLine line;
            EXPECT_TRUE(ParseDiagnosisLine(run[i], line)) << run[i];
            EXPECT_GE(line.ms, last) << run[i];
            EXPECT_EQ(pid, line.pid) << run[i];
            last = line.ms;
            lines.push_back(line.text);
        }
        return lines;
    }

    std::string folder_;
};

TEST_F(Diagnosis, EachProgramsTypicalStartLeavesItsHeaderEveryLineAndTheEnd) {
    const struct {
        const char* exe;
        const char* mode;
    } programs[] = {{"tesmiro-setup.exe", "ShowSetup"}, {"tesmiro-system.exe", "ShowSetupSys"}};
    std::vector<std::vector<std::string>> logs;
    for (const auto& p : programs) logs.push_back(TypicalRun(p.exe));
    const auto runs = Runs();
    ASSERT_EQ(2u, runs.size()) << "the second run appends";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(programs[i].exe);
        const std::string& header = runs[i][0];
        // 2026-12-16T10:27:09.123 <program> version <a.b.c.d> mode <word> pid <n> folder <current folder>
        ASSERT_GE(header.size(), 24u);
        EXPECT_EQ('T', header[10]);
        EXPECT_EQ('.', header[19]);
        EXPECT_EQ(' ', header[23]);
        EXPECT_NE(std::string::npos, header.find(std::string(" ") + programs[i].exe + " version " +
                                                 FileVersion(std::string(kDist) + programs[i].exe) + " mode "))
            << header;
        EXPECT_NE(std::string::npos, header.find(std::string(" mode ") + programs[i].mode + " pid ")) << header;
        EXPECT_NE(std::string::npos, header.find(" folder " + work_)) << header;
        auto lines = Lines(runs[i]);
        ASSERT_FALSE(lines.empty());
        // The tick of the hand-over depends on the pace; the rest is exact.
        EXPECT_EQ(0u, lines.back().rfind("End: handed over at tick ", 0)) << lines.back();
        EXPECT_EQ(", closed", lines.back().substr(lines.back().size() - 8));
        lines.pop_back();
        EXPECT_EQ(logs[i], lines);
    }
}

TEST_F(Diagnosis, AFileOverOneMegabyteBecomesTheOlderOneAndANewFileBegins) {
    CreateDirectoryA(folder_.c_str(), nullptr);
    const std::string old(1024 * 1024 + 10, 'o');
    WriteFileBytes(File(), old);
    WriteFileBytes(Older(), "replaced");
    // A start that launches nothing: short, and ends on its own.
    WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitExit(10000));
    EXPECT_EQ(old, ReadFileBytes(Older()));
    const auto runs = Runs();
    ASSERT_EQ(1u, runs.size());
    const auto lines = Lines(runs[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("End: nothing launched, closed", lines.back());
}

TEST_F(Diagnosis, AFileWhereTheFolderShouldBeChangesNothing) {
    WriteFileBytes(folder_, "not a folder");
    ApplicationNeverAnswers();
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000)) << "the run as usual";
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd);
    EXPECT_EQ(0u, launcher->Log().back().rfind("ExecuteFile ", 0));
    EXPECT_EQ("not a folder", ReadFileBytes(folder_));
}

TEST_F(Diagnosis, TextInTheAnsiCodePageIsWrittenAsUtf8) {
    // A runtime path with umlauts, in the ANSI code page the launcher works in.
    const std::string path = "C:\\Programme\\J\xE4v\xF6 M\xFCller\\bin";
    WriteRuntimeKey(kKey14, {Sz("JavaHome", kJre), Sz("RuntimeLib", path)});
    StandInSettings({{"SplashDelayMs", kNever}});
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    const std::string bytes = ReadFileBytes(File());
    const std::string line = "Registry Key has has an Entry Called \"RuntimeLib\"  with a value of \"" + path + "\"";
    EXPECT_NE(std::string::npos, bytes.find(Utf8FromAnsi(line) + "\r\n")) << bytes;
    EXPECT_NE(std::string::npos, Utf8FromAnsi(line).find("J\xC3\xA4v\xC3\xB6 M\xC3\xBCller")) << "UTF-8, as it should be";
}

// Launchers started together over a file of more than 1 MB: one rotation, the
// old file kept whole, every launcher's lines in the new file under its own id.
TEST_F(Diagnosis, FiveLaunchersAtOnceOverAFullFileRotateItOnceAndWriteTheNewOne) {
    CreateDirectoryA(folder_.c_str(), nullptr);
    const std::string old(1024 * 1024 + 10, 'o');
    WriteFileBytes(File(), old);
    WriteFileBytes(Older(), "replaced");
    ApplicationNeverAnswers();
    std::vector<std::unique_ptr<Launcher>> launchers;
    for (int i = 0; i < 5; ++i) launchers.push_back(Start(i % 2 ? "tesmiro-system.exe" : "tesmiro-setup.exe"));
    for (auto& l : launchers) ASSERT_TRUE(l->WaitReady(60000));
    EXPECT_EQ(old, ReadFileBytes(Older())) << "the old file, whole";
    const std::string bytes = ReadFileBytes(File());
    EXPECT_EQ(std::string::npos, bytes.find("ooo")) << "the new file holds no part of the old one";
    const auto lines = DiagnosisLines();
    for (auto& l : launchers) {
        const auto own = std::count_if(lines.begin(), lines.end(), [&](const DiagnosisLine& d) { return d.pid == l->pid(); });
        EXPECT_EQ(static_cast<long>(l->Log().size()), own) << "every line of launcher " << l->pid() << " in the new file";
        EXPECT_NE(std::string::npos, bytes.find(" pid " + std::to_string(l->pid()) + " folder ")) << "its header";
    }
}

// The file grew over 1 MB while a launcher still writes to it: a second launcher
// leaves it where it is, and the first one's later lines never land in tesmiro.1.log.
TEST_F(Diagnosis, AFileStillBeingWrittenIsNotRotatedUnderItsWriter) {
    ApplicationNeverAnswers();
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto first = Start();
    ASSERT_TRUE(first->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    {
        // Another writer's share modes: reading and writing, as the launchers allow.
        win::FileHandle file(CreateFileA(File().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        const std::string filler(1024 * 1024 + 10, 'o');
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), filler.data(), static_cast<DWORD>(filler.size()), &written, nullptr));
    }
    auto second = Start();
    ASSERT_TRUE(second->WaitReady());
    ASSERT_TRUE(driver::Click(first->form(), "Find windows"));
    ASSERT_TRUE(first->WaitLogLine(kOwnWindowLine, 20000));
    const std::string older = FileExists(Older()) ? ReadFileBytes(Older()) : "";
    EXPECT_EQ(std::string::npos, older.find(kOwnWindowLine)) << "the first launcher wrote into tesmiro.1.log";
    EXPECT_TRUE(Contains(DiagnosisTextsOf(first->pid()), kOwnWindowLine));
}

// A user whose profile folder's name lies outside the ANSI code page.
TEST_F(Diagnosis, AFolderNameOutsideTheCodePageStillGetsTheFile) {
    const wchar_t* kValue = L"Local AppData";
    const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    // \u0141ukasz \u674E: a Polish and a Chinese name, in no Western code page.
    const std::wstring folder = L"C:\\TesmiroTest\\\u0141ukasz \u674E\\AppData\\Local";
    win::RegKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()));
    wchar_t saved[1024] = L"";
    DWORD savedType = REG_EXPAND_SZ, savedSize = sizeof saved;
    const bool hadValue = RegQueryValueExW(key.get(), kValue, nullptr, &savedType, reinterpret_cast<BYTE*>(saved), &savedSize) == ERROR_SUCCESS;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.get(), kValue, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                            static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))));
    struct Restore {
        HKEY key;
        const wchar_t* value;
        bool had;
        DWORD type, size;
        const wchar_t* data;
        ~Restore() {
            if (had) RegSetValueExW(key, value, 0, type, reinterpret_cast<const BYTE*>(data), size);
            else RegDeleteValueW(key, value);
        }
    } restore{key.get(), kValue, hadValue, savedType, savedSize, saved};

    WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitExit(10000));
    const std::wstring file = folder + L"\\Tesmiro\\tesmiro.log";
    win::FileHandle f(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(f) << "no diagnosis file under the user's own folder";
    char bytes[65536];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(f.get(), bytes, sizeof bytes, &read, nullptr));
    EXPECT_NE(std::string::npos, std::string(bytes, read).find("] End: nothing launched, closed\r\n"));
}

// The file waits for the launch; a launcher closed before it (here inside its
// start's box) still writes every line it logged, then its end, and nothing after.
// Ended while the file still waits for the first start: a close request, and the
// session's end, after which Windows ends the process without a word.
TEST_F(Diagnosis, ALauncherClosedBeforeItsLaunchLosesNoLine) {
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "the session ends" : "a close request");
        WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
        auto launcher = Start();
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        ASSERT_TRUE(box.hwnd);
        std::vector<std::string> texts;
        if (sessionEnds) {
            DWORD_PTR agreed = 0;
            ASSERT_TRUE(SendMessageTimeoutA(launcher->form(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &agreed));
            ASSERT_TRUE(SendMessageTimeoutA(launcher->form(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, nullptr));
            // Read as the answer comes: from here on Windows may end the process at any moment.
            texts = DiagnosisTextsOf(launcher->pid());
            launcher->Terminate();
        } else {
            PostMessageA(launcher->form(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(launcher->WaitExit(10000));
            texts = DiagnosisTextsOf(launcher->pid());
        }
        EXPECT_EQ((std::vector<std::string>{"Registry Key has has an Entry Called \"JavaHome\"  with a value of \"\"",
                                            "JavaHome = \"\"", std::string("Application Path =") + kDist,
                                            sessionEnds ? "End: the Windows session is ending" : "End: closed by a close request"}),
                  texts);
    }
}

// The session's end inside a search's pause: the search goes no further, and the
// end line is the diagnosis file's last.
TEST_F(Diagnosis, TheSessionsEndInsideASearchsPauseIsTheLastLine) {
    RegisterFakeRuntime();
    SetResponseState(0);
    auto application = RuntimeWindowHost();
    ASSERT_TRUE(application->Create("SunAwtFrame", "Zentrova"));
    auto launcher = Start();
    // The window comes with the wake-up, and the search then waits for an answer that never comes.
    HWND form = nullptr;
    ASSERT_TRUE(driver::WaitUntil(
        [&] {
            form = driver::FindWindowOf(launcher->pid(), driver::kLauncherClass);
            if (!form) return false;
            for (const std::string& line : driver::LogLines(form))
                if (line.rfind("Sending UDP :", 0) == 0) return true;
            return false;
        },
        20000));
    DWORD_PTR agreed = 0;
    ASSERT_TRUE(SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &agreed));
    ASSERT_TRUE(SendMessageTimeoutA(form, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, nullptr));
    ASSERT_TRUE(launcher->WaitExit(30000));
    const std::vector<std::string> texts = DiagnosisTextsOf(launcher->pid());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ("End: the Windows session is ending", texts.back());
    EXPECT_TRUE(StandInStarts().empty()) << "nothing launched after the end";
}

// Every way the launcher is closed from outside writes one end line, its own.
struct EndCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    const char* line;
};

class EndsFromOutside : public Diagnosis, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndsFromOutside, WriteOneEndLine) {
    const EndCase& c = GetParam();
    ApplicationNeverAnswers();
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    if (c.message == WM_ENDSESSION) {
        DWORD_PTR agreed = 0;
        ASSERT_TRUE(SendMessageTimeoutA(launcher->form(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &agreed));
        EXPECT_TRUE(agreed) << "the launcher lets the session end";
        SendMessageTimeoutA(launcher->form(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, nullptr);
    } else {
        PostMessageA(launcher->form(), c.message, c.wParam, 0);
    }
    ASSERT_TRUE(launcher->WaitExit(10000));
    std::vector<std::string> ends;
    for (const std::string& text : DiagnosisTextsOf(launcher->pid()))
        if (text.rfind("End:", 0) == 0) ends.push_back(text);
    EXPECT_EQ(std::vector<std::string>{c.line}, ends);
}

INSTANTIATE_TEST_SUITE_P(
    EndLines, EndsFromOutside,
    ::testing::Values(EndCase{"CloseRequest", WM_CLOSE, 0, "End: closed by a close request"},
                      EndCase{"SystemMenuOrAltF4", WM_SYSCOMMAND, SC_CLOSE, "End: closed by a close request"},
                      EndCase{"SessionEnd", WM_ENDSESSION, TRUE, "End: the Windows session is ending"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The log box is editable: a line the launcher adds never joins what the user typed.
// A launcher that cannot make its window says why in a box and in the diagnosis
// file, writes its end line, and ends with exit code 1 (0 when it ran).
TEST_F(Diagnosis, ALauncherWithoutItsWindowKeepsTheErrorAndEndsWithCode1) {
    auto exitCode = [](Launcher& launcher) {
        DWORD code = 0;
        win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, launcher.pid()));
        return process && GetExitCodeProcess(process.get(), &code) ? static_cast<long>(code) : -1L;
    };
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 10}, {"SplashMs", kNever}});
    {
        LauncherWindowRefused refused;
        ASSERT_TRUE(refused.ok());
        auto launcher = Start();
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        ASSERT_TRUE(box.hwnd);
        EXPECT_EQ(0u, box.text.rfind("CreateWindowExA", 0)) << box.text;
        driver::Dismiss(box);
        ASSERT_TRUE(launcher->WaitExit(10000));
        EXPECT_EQ(1, exitCode(*launcher));
        const std::vector<std::string> texts = DiagnosisTextsOf(launcher->pid());
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ("End: the launcher window could not be made, closed", texts.back());
        EXPECT_TRUE(HasErrorLine(launcher->pid(), box.text, "", "winlayer/Form.cpp"));
        ASSERT_TRUE(WaitStandInStarts(1, 20000)) << "the launch comes before the window";
    }
    // With its window, the launcher finds the application launched above and ends with 0.
    auto ran = Start();
    ASSERT_TRUE(ran->WaitExit(30000));
    EXPECT_EQ(0, exitCode(*ran));
}

TEST_F(Diagnosis, ALineAddedAfterTypedTextStartsALineOfItsOwn) {
    ApplicationNeverAnswers();
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    HWND edit = FindWindowExA(launcher->form(), nullptr, "Edit", nullptr);
    ASSERT_TRUE(edit);
    // Typed at the caret, which the last line left at the end.
    for (char c : std::string("typed")) PostMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
    ASSERT_TRUE(driver::WaitUntil([&] { return launcher->Log().back() == "typed"; }, 5000));
    ASSERT_TRUE(driver::Click(launcher->form(), "Find windows"));
    ASSERT_TRUE(launcher->WaitLogLine(kOwnWindowLine, 20000));
    const auto log = launcher->Log();
    const auto typed = std::find(log.begin(), log.end(), "typed");
    ASSERT_NE(log.end(), typed);
    ASSERT_NE(log.end(), typed + 1);
    EXPECT_EQ("################################ Searching for windows ################################", *(typed + 1));
}

} // namespace
} // namespace e2e
