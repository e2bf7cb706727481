#include "Fixture.h"

#include "CheckedHeap.h"
#include "UdpTable.h"
#include "WindowHost.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

std::string g_dist;
std::string g_defaultDesktop;

using GetStateFn = int(__stdcall*)();
using SetStateFn = void(__stdcall*)(int);
HMODULE g_kestrum = nullptr;

void CopyOrFail(const std::string& from, const std::string& to) {
    // A process of the previous test may take a moment to let go of the file.
    for (int i = 0; i < 50 && !CopyFileA(from.c_str(), to.c_str(), FALSE); ++i) Sleep(100);
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
        fprintf(stderr, "cannot copy %s to %s: %lu\n", from.c_str(), to.c_str(), GetLastError());
        exit(3);
    }
}

void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = dir + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    SetFileAttributesA(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(dir.c_str());
}

std::string QueryDesktop() {
    win::RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kExplorer) + "\\Shell Folders").c_str(), 0, KEY_READ,
                      key.put()) != ERROR_SUCCESS)
        return "";
    char buffer[1024] = "";
    DWORD size = sizeof buffer - 1, type = 0;
    if (RegQueryValueExA(key.get(), "Desktop", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return "";
    return buffer;
}

} // namespace

void PrepareSuite(const std::string& distFolder, bool checkedLaunchers) {
    g_dist = distFolder;
    CreateDirectoryA(kRoot, nullptr);
    CreateDirectoryA(kDist, nullptr);
    const std::string launchers = checkedLaunchers ? distFolder + "\\checked" : distFolder;
    for (const char* file : {"tesmiro-setup.exe", "tesmiro-system.exe"})
        CopyOrFail(launchers + "\\" + file, std::string(kDist) + file);
    for (const char* file : {"Kestrum.dll", "zentrova-standin.exe"})
        CopyOrFail(distFolder + "\\" + file, std::string(kDist) + file);
    g_kestrum = LoadLibraryA((std::string(kDist) + "Kestrum.dll").c_str());
    if (!g_kestrum) {
        fprintf(stderr, "cannot load the stand-in Kestrum.dll\n");
        exit(3);
    }
    g_defaultDesktop = QueryDesktop();
    if (g_defaultDesktop.empty()) g_defaultDesktop = "C:\\users\\Public\\Desktop";
    CreateDirectoryA(g_defaultDesktop.c_str(), nullptr);
}

std::string DefaultDesktop() { return g_defaultDesktop; }

RegValue Sz(const std::string& name, const std::string& text) { return {name, REG_SZ, text + std::string(1, '\0')}; }
RegValue ExpandSz(const std::string& name, const std::string& text) {
    return {name, REG_EXPAND_SZ, text + std::string(1, '\0')};
}
RegValue Dword(const std::string& name, DWORD value) {
    return {name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}
RegValue Binary(const std::string& name, const std::string& bytes) { return {name, REG_BINARY, bytes}; }

void WriteRuntimeKey(const char* key, const std::vector<RegValue>& values) {
    win::RegKey k;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0,
                                             KEY_WRITE | KEY_WOW64_32KEY, nullptr, k.put(), nullptr));
    for (const RegValue& v : values)
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k.get(), v.name.c_str(), 0, v.type,
                                                reinterpret_cast<const BYTE*>(v.data.data()),
                                                static_cast<DWORD>(v.data.size())));
}

std::vector<std::string> EnumerateValueNames(const char* key) {
    std::vector<std::string> names;
    win::RegKey k;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, k.put()) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD length = sizeof name;
        if (RegEnumValueA(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

void SetDesktopValue(const RegValue& v) {
    win::RegKey k;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kExplorer) + "\\Shell Folders").c_str(),
                                             0, nullptr, 0, KEY_WRITE, nullptr, k.put(), nullptr));
    RegDeleteValueA(k.get(), v.name.c_str());
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k.get(), v.name.c_str(), 0, v.type,
                                            reinterpret_cast<const BYTE*>(v.data.data()),
                                            static_cast<DWORD>(v.data.size())));
}

bool HostChattr(const std::string& op, const std::string& path) {
    static int serial = 0;
    const std::string box = "C:\\TesmiroHost\\";
    const std::string name = box + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    // Written whole, then renamed: the host never reads half a request.
    WriteFileBytes(name + ".tmp", op + " " + path + "\n");
    if (!MoveFileA((name + ".tmp").c_str(), (name + ".req").c_str())) return false;
    const bool answered =
        driver::WaitUntil([&] { return FileExists(name + ".done") || FileExists(name + ".fail"); }, 10000);
    const bool done = FileExists(name + ".done");
    DeleteFileA((name + ".done").c_str());
    DeleteFileA((name + ".fail").c_str());
    return answered && done;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int Scaled(int designedPixels) { return MulDiv(designedPixels, ScreenDpi(), 96); }

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string LocalAppData() {
    PWSTR wide = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &wide))) {
        char buffer[MAX_PATH * 4] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, sizeof buffer, nullptr, nullptr);
        path = buffer;
    }
    CoTaskMemFree(wide);
    return path;
}

std::string DiagnosisFilePath() { return LocalAppData() + "\\Tesmiro\\tesmiro.log"; }

bool ParseDiagnosisLine(const std::string& line, DiagnosisLine& parsed) {
    if (line.empty() || line[0] != '+') return false;
    const size_t open = line.find(" [");
    const size_t close = line.find("] ", open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return false;
    parsed.ms = std::stoul(line.substr(1, open - 1));
    parsed.pid = std::stoul(line.substr(open + 2, close - open - 2));
    parsed.text = line.substr(close + 2);
    return true;
}

std::vector<DiagnosisLine> DiagnosisLines() {
    std::vector<DiagnosisLine> lines;
    DiagnosisLine parsed;
    for (const std::string& line : driver::SplitLines(ReadFileBytes(DiagnosisFilePath())))
        if (ParseDiagnosisLine(line, parsed)) lines.push_back(parsed);
    return lines;
}

std::vector<DiagnosisLine> DiagnosisLinesOf(unsigned long pid) {
    std::vector<DiagnosisLine> own;
    for (const DiagnosisLine& line : DiagnosisLines())
        if (line.pid == pid) own.push_back(line);
    return own;
}

std::vector<std::string> DiagnosisTextsOf(unsigned long pid) {
    std::vector<std::string> texts;
    for (const DiagnosisLine& line : DiagnosisLinesOf(pid)) texts.push_back(line.text);
    return texts;
}

bool HasErrorLine(unsigned long pid, const std::string& text, const std::string& detail, const std::string& file) {
    const std::string start = "Error: " + text + " (" + detail + file + ":";
    for (const std::string& text : DiagnosisTextsOf(pid)) {
        if (text.size() <= start.size() + 1 || text.rfind(start, 0) != 0) continue;
        const std::string lineNumber = text.substr(start.size(), text.size() - start.size() - 1);
        if (text.back() == ')' && lineNumber.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

Launcher::Launcher(const std::string& exe, const std::string& directory, HANDLE job) {
    std::string path = std::string(kDist) + exe;
    PROCESS_INFORMATION pi{};
    if (!driver::StartProcess(path, "\"" + path + "\"", CREATE_SUSPENDED, directory.c_str(), pi)) {
        ADD_FAILURE() << "CreateProcess " << path << " failed: " << GetLastError();
        return;
    }
    AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
}

namespace {
std::string BesideThisProgram(const std::string& name) {
    char path[MAX_PATH * 4] = "";
    const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, size < sizeof path ? size : 0);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + name;
}
} // namespace

DesktopHook::DesktopHook(int type, const char* procedure)
    : module_(LoadLibraryA(BesideThisProgram("tesmiro-tickhook.dll").c_str())) {
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module_.get(), procedure)));
    if (proc) hook_ = SetWindowsHookExA(type, proc, module_.get(), 0);
}

DesktopHook::~DesktopHook() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

bool Launcher::WaitReady(int timeoutMs) {
    bool ready = false;
    driver::WaitUntil(
        [&] {
            if (!form_) form_ = driver::FindWindowOf(pid_, driver::kLauncherClass);
            ready = (form_ && IsWindowVisible(form_)) || driver::FindMessageBox(pid_).hwnd != nullptr;
            // A launcher that has ended will never be ready.
            return ready || !Running();
        },
        timeoutMs);
    return ready;
}

bool Launcher::WaitExit(int timeoutMs) {
    return process_ && WaitForSingleObject(process_.get(), static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

bool Launcher::Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

bool Launcher::TickUntilLogLine(const std::string& line, int timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        for (const std::string& l : Log())
            if (l == line) return true;
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs || !Running()) return false;
        // At the timer's own pace: the ending tick would end the wait.
        const DWORD tickStart = GetTickCount();
        if (!driver::Tick(form_, 1, timeoutMs)) return false;
        const DWORD spent = GetTickCount() - tickStart;
        if (spent < driver::kTickMs) Sleep(driver::kTickMs - spent);
    }
}

bool Launcher::WaitLogLine(const std::string& line, int timeoutMs, bool prefix) {
    return driver::WaitUntil(
        [&] {
            for (const std::string& l : Log())
                if (prefix ? l.rfind(line, 0) == 0 : l == line) return true;
            return false;
        },
        timeoutMs, 50);
}

driver::MessageBoxInfo Launcher::WaitMessageBox(int timeoutMs) {
    driver::MessageBoxInfo box;
    driver::WaitUntil(
        [&] {
            box = driver::FindMessageBox(pid_);
            return box.hwnd != nullptr && !box.text.empty();
        },
        timeoutMs);
    if (!form_) form_ = driver::FindWindowOf(pid_, driver::kLauncherClass);
    return box;
}

bool Launcher::WaitNoMessageBox(int timeoutMs) {
    return driver::WaitUntil([&] { return !driver::FindMessageBox(pid_).hwnd; }, timeoutMs);
}

void Launcher::Terminate() {
    if (Running()) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
}

void LauncherTest::SetUp() {
    // A process ended by the last test may hold the wake-up ports a moment longer
    // than its handle says; the next one's endpoints must find them free.
    for (int port : {61000, 61001})
        ASSERT_TRUE(driver::WaitUntil([&] { return UdpAddressesOnPort(port).empty(); }, 10000, 20))
            << "port " << port << " still held by an earlier test's process";
    job_.reset(CreateJobObjectA(nullptr, nullptr));
    splashSignal_.reset(CreateEventA(nullptr, TRUE, FALSE, "TesmiroStandIn.ShowSplash"));
    ResetEvent(splashSignal_.get());
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKey14, KEY_WOW64_32KEY, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKey13, KEY_WOW64_32KEY, 0);
    SetDesktopValue(Sz("Desktop", DefaultDesktop()));
    DeleteFileA((DefaultDesktop() + "\\Configuration.lnk").c_str());
    DeleteFileA((DefaultDesktop() + "\\Zentrova.lnk").c_str());

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    work_ = std::string(kRoot) + "\\work-" + info->test_suite_name() + "-" + info->name();
    for (char& c : work_)
        if (c == '/') c = '_';
    RemoveTree(work_);
    CreateDirectoryA(work_.c_str(), nullptr);

    RemoveTree(kJre);
    CreateDirectoryA(kJre, nullptr);
    const std::string bin = std::string(kJre) + "\\bin";
    CreateDirectoryA(bin.c_str(), nullptr);
    CopyOrFail(std::string(kDist) + "zentrova-standin.exe", bin + "\\javaw.exe");
    CopyOrFail(std::string(kDist) + "zentrova-standin.exe", bin + "\\java.exe");
    CopyOrFail(std::string(kDist) + "Kestrum.dll", bin + "\\Kestrum.dll");
    StandInSettings({});
    SetResponseState(0);
}

void LauncherTest::TearDown() {
    // A launcher that has ended, by itself or by the test's hand, ended as a launcher
    // does: 0 once it ran, 1 without its window (or ended by a test). A crash on the
    // way out shows here; so does the checked heap's finding, with its Error: line
    // on the standard error.
    for (const win::Handle& launcher : launchers_) {
        DWORD code = 0;
        if (WaitForSingleObject(launcher.get(), 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(launcher.get(), &code)) continue;
        EXPECT_TRUE(code == 0 || code == 1)
            << "launcher " << GetProcessId(launcher.get()) << " ended with exit code " << code
            << (code == checked::kExitHeapFault ? ", the checked heap's" : "");
    }
    launchers_.clear();
    if (job_) {
        TerminateJobObject(job_.get(), 1);
        job_.reset();
    }
    std::vector<DWORD> pids = launcherPids_;
    launcherPids_.clear();
    for (const StandInStart& s : StandInStarts()) pids.push_back(s.pid);
    for (DWORD pid : pids) {
        win::Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (process) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
        }
    }
}

void LauncherTest::RegisterFakeRuntime() { WriteRuntimeKey(kKey14, {Sz("JavaHome", kJre)}); }

std::unique_ptr<Launcher> LauncherTest::Start(const std::string& exe) {
    auto launcher = std::make_unique<Launcher>(exe, work_, job_.get());
    // TearDown ends whatever still runs.
    launcherPids_.push_back(launcher->pid());
    launchers_.emplace_back(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, launcher->pid()));
    return launcher;
}

void LauncherTest::StandInSettings(const std::map<std::string, int>& settings) {
    std::map<std::string, int> all{{"SplashDelayMs", 300}, {"SplashMs", 1500}, {"Answer", 1}, {"LifetimeMs", 90000}};
    for (const auto& s : settings) all[s.first] = s.second;
    std::string ini = "[standin]\r\n";
    for (const auto& s : all) ini += s.first + "=" + std::to_string(s.second) + "\r\n";
    WriteFileBytes(javaHome_ + "\\bin\\standin.ini", ini);
}

std::vector<std::string> LauncherTest::StandInRecords() const {
    return driver::SplitLines(ReadFileBytes(javaHome_ + "\\bin\\standin.log"));
}

std::vector<StandInStart> LauncherTest::StandInStarts() const {
    std::vector<StandInStart> starts;
    for (const std::string& line : StandInRecords()) {
        if (line.rfind("START ", 0) == 0) {
            starts.emplace_back();
            starts.back().pid = static_cast<DWORD>(std::stoul(line.substr(6)));
        } else if (!starts.empty() && line.rfind("CMD ", 0) == 0) {
            starts.back().commandLine = line.substr(4);
        } else if (!starts.empty() && line.rfind("CWD ", 0) == 0) {
            starts.back().directory = line.substr(4);
        }
    }
    return starts;
}

bool LauncherTest::WaitStandInStarts(size_t count, int timeoutMs) {
    return driver::WaitUntil(
        [&] {
            auto starts = StandInStarts();
            return starts.size() >= count && !starts.back().directory.empty();
        },
        timeoutMs, 50);
}

std::vector<std::string> LauncherTest::JobProcesses() const {
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[63];
    } ids{};
    std::vector<std::string> images;
    if (!QueryInformationJobObject(job_.get(), JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr)) return images;
    for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList; ++i) {
        win::Handle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(ids.list.ProcessIdList[i])));
        char image[MAX_PATH * 2] = "";
        DWORD size = sizeof image;
        if (process && QueryFullProcessImageNameA(process.get(), 0, image, &size)) images.push_back(image);
    }
    return images;
}

std::unique_ptr<WindowHost> LauncherTest::RuntimeWindowHost() const {
    return std::make_unique<WindowHost>(javaHome_ + "\\bin\\javaw.exe");
}

int LauncherTest::StandInDatagrams() const {
    int count = 0;
    for (const std::string& line : StandInRecords())
        if (line.rfind("DATAGRAM ", 0) == 0) ++count;
    return count;
}

void LauncherTest::ShowStandInSplash() { SetEvent(splashSignal_.get()); }

void LauncherTest::SetResponseState(int value) {
    reinterpret_cast<SetStateFn>(reinterpret_cast<void*>(GetProcAddress(g_kestrum, "SetResponseState")))(value);
}

int LauncherTest::ResponseState() {
    return reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(g_kestrum, "GetResponseState")))();
}

} // namespace e2e
