// What every end-to-end test stands on: the launchers copied to C:, a fake Java
// runtime whose javaw.exe/java.exe is the stand-in application, the runtime keys
// under HKLM (32-bit view), a fresh current directory, and clean-up of every
// process a test started.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Driver.h"
#include "Handles.h"

namespace e2e {

class WindowHost;

constexpr const char* kRoot = "C:\\TesmiroTest";
constexpr const char* kDist = "C:\\TesmiroTest\\dist\\";
constexpr const char* kJre = "C:\\TesmiroTest\\jre";
constexpr const char* kKey14 = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4";
constexpr const char* kKey13 = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.3";
constexpr const char* kExplorer = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";

// The launcher's texts that tests compare with, each said once here.
inline const std::string kMain = "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application";
inline const std::string kAppSplashClass = "kardven.r3n.zentrova.util.SplashScreen";
// The hand-over line for the stand-in application's splash (titled "Zentrova").
// What follows the date and time in the wake-up datagram.
inline const std::string kWakeUpWords = " Calling Zentrova";
// The verbose search's line for the launcher's own window.
inline const std::string kOwnWindowLine = "Window : \"" + std::string(driver::kLauncherClass) + "\" \"" + driver::kLauncherCaption + "\"";
inline const std::string kAppSplashLine = "Window : \"" + kAppSplashClass + "\" \"Zentrova\"";
// A second launcher's lines while the first one's application comes up, and once it has let go.
inline const std::string kAnotherLauncher = "Application Starting: another launcher has started it";
inline const std::string kLetGo = "Application Starting: the other launcher has let go";
// The line before a launch: the runtime's javaw.exe, the class path and main class, the folder.
inline std::string ExecuteFileLine(const std::string& javaHome, const std::string& folder) {
    return "ExecuteFile " + javaHome + "\\bin\\javaw.exe " + kMain + "  (in " + folder + ")";
}

// Copies the launchers from the build's dist folder (given on the command line),
// or from its checked/ folder, and the stand-ins from the dist folder.
void PrepareSuite(const std::string& distFolder, bool checkedLaunchers);

struct RegValue {
    std::string name;
    DWORD type;
    std::string data; // raw bytes
};
RegValue Sz(const std::string& name, const std::string& text);
RegValue ExpandSz(const std::string& name, const std::string& text);
RegValue Dword(const std::string& name, DWORD value);
RegValue Binary(const std::string& name, const std::string& bytes);

void WriteRuntimeKey(const char* key, const std::vector<RegValue>& values);
// Value names as the registry enumerates them, read independently of the launcher.
std::vector<std::string> EnumerateValueNames(const char* key);
void SetDesktopValue(const RegValue& value);
std::string DefaultDesktop();

// The display's dots per inch, and a length designed at 96 dpi scaled to it.
int ScreenDpi();
int Scaled(int designedPixels);

// A pixel as the display shows it, and colours alike within a tolerance per channel.
COLORREF ScreenPixel(int x, int y);
bool Near(COLORREF a, COLORREF b, int tolerance);

std::string ReadFileBytes(const std::string& path);
// The user's local application data, and the launcher's diagnosis file in it.
std::string LocalAppData();
std::string DiagnosisFilePath();
// A line "+<ms> [<process id>] <text>" of the diagnosis file; false for a header.
struct DiagnosisLine {
    unsigned long ms = 0;
    unsigned long pid = 0;
    std::string text;
};
bool ParseDiagnosisLine(const std::string& line, DiagnosisLine& parsed);
// The file's lines without the headers, in the order written: all of them, or one
// process's only, whole or as texts.
std::vector<DiagnosisLine> DiagnosisLines();
std::vector<DiagnosisLine> DiagnosisLinesOf(unsigned long pid);
std::vector<std::string> DiagnosisTextsOf(unsigned long pid);
// Whether the launcher wrote "Error: <text> (<detail><file>:<line>)" to the
// diagnosis file: the error's text and the source file it was raised in.
bool HasErrorLine(unsigned long pid, const std::string& text, const std::string& detail, const std::string& file);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
bool Contains(const std::vector<std::string>& lines, const std::string& line);

// Asks the host (scripts/host-helper.sh) to make a path of C: immutable ("+i") or
// writable again ("-i"); true once it has done so.
bool HostChattr(const std::string& op, const std::string& path);

// A file or folder no program may write to, for as long as this object lives.
class ImmutablePath {
public:
    explicit ImmutablePath(std::string path) : path_(std::move(path)), ok_(HostChattr("+i", path_)) {}
    ~ImmutablePath() {
        if (ok_) HostChattr("-i", path_);
    }
    ImmutablePath(const ImmutablePath&) = delete;
    ImmutablePath& operator=(const ImmutablePath&) = delete;
    bool ok() const { return ok_; }

private:
    std::string path_;
    bool ok_;
};

// One start of the stand-in application, from its own record.
struct StandInStart {
    DWORD pid = 0;
    std::string commandLine;
    std::string directory;
};

// While this lives, a hook of tesmiro-tickhook.dll runs in every GUI thread of the desktop.
class DesktopHook {
public:
    DesktopHook(int type, const char* procedure);
    ~DesktopHook();
    DesktopHook(const DesktopHook&) = delete;
    DesktopHook& operator=(const DesktopHook&) = delete;
    bool ok() const { return hook_ != nullptr; }

private:
    win::Module module_;
    HHOOK hook_ = nullptr;
};

// While this lives, the launcher windows' own timer ticks are dropped: only the
// ticks a test fires arrive.
class LauncherTicksHeld : public DesktopHook {
public:
    LauncherTicksHeld() : DesktopHook(WH_GETMESSAGE, "DropLauncherTicks") {}
};

// While this lives, no launcher window can be made.
class LauncherWindowRefused : public DesktopHook {
public:
    LauncherWindowRefused() : DesktopHook(WH_CBT, "RefuseLauncherWindow") {}
};

class Launcher {
public:
    // The launcher and everything it starts run in the job, so a test can end them all.
    Launcher(const std::string& exe, const std::string& directory, HANDLE job);
    DWORD pid() const { return pid_; }
    HWND form() const { return form_; }
    // Waits until the start sequence has ended (window visible) or a message box is open.
    bool WaitReady(int timeoutMs = 30000);
    bool WaitExit(int timeoutMs);
    bool Running() const;
    std::vector<std::string> Log() const { return driver::LogLines(form_); }
    // Waits for a log line equal to line (or, with prefix, beginning with it).
    bool WaitLogLine(const std::string& line, int timeoutMs, bool prefix = false);
    driver::MessageBoxInfo WaitMessageBox(int timeoutMs = 20000);
    // Waits until no message box of the launcher is open (one dismissed has gone).
    bool WaitNoMessageBox(int timeoutMs = 5000);
    // With the launcher's own ticks held: fires ticks one at a time at the timer's
    // pace, each run to its end, until the log holds the line. The launcher cannot end in between, so the
    // log is still there to read.
    bool TickUntilLogLine(const std::string& line, int timeoutMs);
    void Terminate();

private:
    win::Handle process_;
    DWORD pid_ = 0;
    HWND form_ = nullptr;
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A runtime registered under 1.4 with JavaHome = the fake runtime.
    void RegisterFakeRuntime();
    std::unique_ptr<Launcher> Start(const std::string& exe = "tesmiro-setup.exe");
    // A stand-in time no test outlives (a splash that never comes, a life that never
    // ends by itself): the test decides when, or it never happens.
    static constexpr int kNever = 600000;
    void StandInSettings(const std::map<std::string, int>& settings);
    std::vector<StandInStart> StandInStarts() const;
    std::vector<std::string> StandInRecords() const;
    bool WaitStandInStarts(size_t count, int timeoutMs);
    // Image paths of the processes now in this test's job: the launchers and what
    // they started. A process is in the job from its creation on: no wait is needed.
    std::vector<std::string> JobProcesses() const;
    // Windows of a process of the fake runtime: the application's, to the launcher.
    std::unique_ptr<WindowHost> RuntimeWindowHost() const;
    // Wake-ups the stand-in application has received (two datagrams each).
    int StandInDatagrams() const;
    // With the setting SplashDelayMs -1, the stand-in shows its splash only when told.
    void ShowStandInSplash();
    void SetResponseState(int value);
    int ResponseState();

    std::string work_;          // the launcher's current directory
    std::string javaHome_ = kJre;

private:
    std::vector<DWORD> launcherPids_;
    // Each launcher the test started, to read how it ended.
    std::vector<win::Handle> launchers_;
    win::Handle job_;
    win::Handle splashSignal_;
};

} // namespace e2e
