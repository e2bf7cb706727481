// The start sequence seen from outside: the log, the message box, the launch.
#include "Fixture.h"

namespace e2e {
namespace {


std::string ValueLine(const std::string& name, const std::string& text) {
    return "Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" + text + "\"";
}

struct RegistryCase {
    const char* name;
    std::vector<RegValue> key14, key13;
    std::map<std::string, std::string> logged; // value name -> text logged for it
    std::string javaHome;
};

class RegistryTable : public LauncherTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(RegistryTable, LogsEveryValueOfTheOpenedKeyAndItsJavaHome) {
    const RegistryCase& c = GetParam();
    if (!c.key14.empty()) WriteRuntimeKey(kKey14, c.key14);
    if (!c.key13.empty()) WriteRuntimeKey(kKey13, c.key13);
    // A start that launched nothing ends on the first tick: the log is read before.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    if (c.javaHome.empty()) {
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        EXPECT_EQ("Application Not Started: JavaHome is empty", box.text);
        EXPECT_EQ("tesmiro-setup", box.caption);
        driver::Dismiss(box);
        ASSERT_TRUE(launcher->WaitNoMessageBox());
        ASSERT_TRUE(launcher->WaitLogLine("Application Not Started: JavaHome is empty", 5000));
    }

    std::vector<std::string> expected;
    for (const std::string& name : EnumerateValueNames(c.key14.empty() ? kKey13 : kKey14))
        expected.push_back(ValueLine(name, c.logged.at(name)));
    expected.push_back("JavaHome = \"" + c.javaHome + "\"");
    expected.push_back(std::string("Application Path =") + kDist);
    if (c.javaHome.empty()) {
        expected.push_back("Application Not Started: JavaHome is empty");
    } else {
        expected.push_back(ExecuteFileLine(c.javaHome, kDist));
    }
    EXPECT_EQ(expected, launcher->Log());
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd);
}

const std::string kJreHome = kJre;
INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryTable,
    ::testing::Values(
        RegistryCase{"SzAndExpandSzUnexpanded",
                     {Sz("JavaHome", kJreHome), ExpandSz("RuntimeLib", "%SystemRoot%\\bin\\client\\jvm.dll"),
                      Sz("MicroVersion", "2")},
                     {},
                     {{"JavaHome", kJreHome}, {"RuntimeLib", "%SystemRoot%\\bin\\client\\jvm.dll"}, {"MicroVersion", "2"}},
                     kJreHome},
        RegistryCase{"OnlyTheOlderKey", {}, {Sz("JavaHome", kJreHome)}, {{"JavaHome", kJreHome}}, kJreHome},
        RegistryCase{"NewerKeyWins",
                     {Sz("JavaHome", kJreHome)},
                     {Sz("JavaHome", "C:\\old"), Sz("Only13", "x")},
                     {{"JavaHome", kJreHome}},
                     kJreHome},
        RegistryCase{"EmptyBinaryReadsEmpty",
                     {Sz("JavaHome", kJreHome), Binary("Blob", "")},
                     {},
                     {{"JavaHome", kJreHome}, {"Blob", ""}},
                     kJreHome},
        RegistryCase{"EmbeddedNulCutsTheText",
                     {{"JavaHome", REG_SZ, kJreHome + std::string("\0junk\0", 6)}, Sz("Quote", "say \"hi\"")},
                     {},
                     {{"JavaHome", kJreHome}, {"Quote", "say \"hi\""}},
                     kJreHome},
        RegistryCase{"NoJavaHomeLaunchesNothing", {Sz("Other", "v")}, {}, {{"Other", "v"}}, ""}),
    [](const ::testing::TestParamInfo<RegistryCase>& info) { return std::string(info.param.name); });

// The fixture itself: a launcher that has ended is never ready.
TEST_F(LauncherTest, WaitReadyIsFalseForALauncherThatHasEnded) {
    RegisterFakeRuntime();
    auto launcher = Start();
    launcher->Terminate();
    EXPECT_FALSE(launcher->WaitReady(10000));
}

TEST_F(LauncherTest, NoRuntimeShowsTwoLineMessageThenLogsAndLaunchesNothing) {
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ("tesmiro-setup", box.caption);
    EXPECT_EQ("Error opening key to Java runtime\r!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!", box.text);
    EXPECT_FALSE(IsWindowVisible(launcher->form())) << "the box comes before the window";
    driver::Dismiss(box);
    // A box just dismissed may still be open, and WaitReady would take it for ready.
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(launcher->WaitLogLine("Application Not Started: JavaHome is empty", 5000));
    EXPECT_EQ((std::vector<std::string>{"Error opening key to Java runtime!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!",
                                        std::string("Application Path =") + kDist,
                                        "Application Not Started: JavaHome is empty"}),
              launcher->Log());
    EXPECT_EQ(std::vector<std::string>{std::string(kDist) + "tesmiro-setup.exe"}, JobProcesses())
        << "the launcher alone";
    EXPECT_FALSE(FileExists(work_ + "\\tesmiro.bat"));
    EXPECT_FALSE(FileExists(work_ + "\\Configuration.lnk"));
}

// A runtime uninstalled by hand: the key is still there, its programs are not.
TEST_F(LauncherTest, RuntimeFolderWithoutItsProgramsIsReportedInABoxAndTheLog) {
    const std::string gone = std::string(kRoot) + "\\removed-runtime";
    CreateDirectoryA(gone.c_str(), nullptr);
    WriteRuntimeKey(kKey14, {Sz("JavaHome", gone)});
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    // The shell's code for a missing program, with the system's own words for it.
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    ASSERT_TRUE(text);
    std::string reason = text;
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    const std::string expected = "Application Not Started: " + reason + " (2)";
    EXPECT_EQ("tesmiro-setup", box.caption) << "the caption of the missing-runtime box";
    EXPECT_EQ(expected, box.text);
    EXPECT_FALSE(driver::DialogItem(box.hwnd, IDCANCEL) && IsWindowVisible(driver::DialogItem(box.hwnd, IDCANCEL)))
        << "one OK button";
    EXPECT_TRUE(GetWindowLongPtrA(box.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) << "always on top, over any splash";
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitLogLine(expected, 10000));
    EXPECT_EQ(expected, launcher->Log().back());
    EXPECT_TRUE(StandInStarts().empty());
}

// A start that launched nothing: the user has been told in a box, so the launcher
// does not go on to show "loading..." for 50 s: the next tick ends the wait. The
// test gives that tick, so a slow machine cannot make a later one look like it.
enum class NotStarted { noRuntimeKey, emptyJavaHome, refusedLaunch };
struct NothingLaunchedCase {
    const char* name;
    NotStarted why;
    bool marker;
};
class NothingLaunched : public LauncherTest, public ::testing::WithParamInterface<NothingLaunchedCase> {};

TEST_P(NothingLaunched, OneBoxThenTheWaitEndsWithoutASplash) {
    const NothingLaunchedCase& c = GetParam();
    std::string text;
    if (c.why == NotStarted::noRuntimeKey) {
        text = "Error opening key to Java runtime\r!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!";
    } else if (c.why == NotStarted::emptyJavaHome) {
        WriteRuntimeKey(kKey14, {Sz("JavaHome", "")});
        text = "Application Not Started: JavaHome is empty";
    } else {
        WriteRuntimeKey(kKey14, {Sz("JavaHome", std::string(kRoot) + "\\removed-runtime")});
        text = "Application Not Started: ";
    }
    if (c.marker) WriteFileBytes(work_ + "\\abc.txt", "");
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(0u, box.text.rfind(text, 0)) << box.text;
    EXPECT_EQ("tesmiro-setup", box.caption);
    driver::Dismiss(box);
    // The start sequence goes on after the box and starts the timer before the
    // launcher reads messages again: an answered message is the barrier.
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(launcher->form(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    EXPECT_TRUE(launcher->Running()) << "waits for its next tick";
    // The warning's loop holds the tick: sent without waiting.
    driver::TickNoWait(launcher->form());
    bool splash = false;
    if (c.marker) {
        driver::MessageBoxInfo warning;
        ASSERT_TRUE(driver::WaitUntil(
            [&] {
                splash = splash || driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
                warning = driver::FindMessageBox(launcher->pid());
                return warning.hwnd && warning.caption == "Warning";
            },
            5000))
            << "no second box: the keep-open warning comes next";
        EXPECT_EQ("I am not closing automatically because file \"abc.txt\" exists", warning.text);
        driver::Dismiss(warning);
        ASSERT_TRUE(launcher->WaitNoMessageBox());
        EXPECT_TRUE(launcher->Running()) << "kept open";
    } else {
        ASSERT_TRUE(driver::WaitUntil(
            [&] {
                splash = splash || driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass);
                const driver::MessageBoxInfo other = driver::FindMessageBox(launcher->pid());
                EXPECT_FALSE(other.hwnd) << "a second box: " << other.text;
                return !launcher->Running();
            },
            10000, 10))
            << "the first tick ends the wait";
    }
    EXPECT_FALSE(splash) << "no \"loading...\" after the user was told nothing started";
    EXPECT_TRUE(StandInStarts().empty());
}
INSTANTIATE_TEST_SUITE_P(
    Ends, NothingLaunched,
    ::testing::Values(NothingLaunchedCase{"NoRuntimeKey", NotStarted::noRuntimeKey, false},
                      NothingLaunchedCase{"EmptyJavaHome", NotStarted::emptyJavaHome, false},
                      NothingLaunchedCase{"RefusedLaunch", NotStarted::refusedLaunch, false},
                      NothingLaunchedCase{"NoRuntimeKeyWithMarker", NotStarted::noRuntimeKey, true},
                      NothingLaunchedCase{"EmptyJavaHomeWithMarker", NotStarted::emptyJavaHome, true},
                      NothingLaunchedCase{"RefusedLaunchWithMarker", NotStarted::refusedLaunch, true}),
    [](const ::testing::TestParamInfo<NothingLaunchedCase>& info) { return std::string(info.param.name); });

// Like the missing-runtime box, the box of a refused launch comes with the window restored.
TEST_F(LauncherTest, TheRefusedLaunchsBoxRestoresTheMinimisedWindowFirst) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", kNever}});
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(IsIconic(launcher->form()));
    WriteRuntimeKey(kKey14, {Sz("JavaHome", std::string(kRoot) + "\\removed-runtime")});
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_FALSE(IsIconic(launcher->form())) << "restored before the box";
    driver::Dismiss(box);
}

TEST_F(LauncherTest, WrongValueTypeShowsRegistryErrorAndKeepsLauncherOpen) {
    WriteRuntimeKey(kKey14, {Sz("JavaHome", kJre), Dword("Version", 7)});
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ("tesmiro-setup", box.caption);
    EXPECT_EQ("Invalid data type for 'Version'", box.text) << "no full stop after a quote";
    driver::Dismiss(box);
    // A box just dismissed may still be open, and WaitReady would take it for ready.
    ASSERT_TRUE(launcher->WaitNoMessageBox());
    ASSERT_TRUE(launcher->WaitReady());
    EXPECT_TRUE(HasErrorLine(launcher->pid(), box.text, "", "winlayer/Registry.cpp")) << "the box's error, kept";

    std::vector<std::string> expected;
    for (const std::string& name : EnumerateValueNames(kKey14)) {
        if (name == "Version") break;
        expected.push_back(ValueLine(name, kJre));
    }
    EXPECT_EQ(expected, launcher->Log());
    driver::WindowInfo w = driver::Describe(launcher->form());
    EXPECT_TRUE(w.visible);
    EXPECT_FALSE(w.minimized);
    // The timer never started: ticks are not handled, the launcher stays, no splash.
    ASSERT_TRUE(driver::Tick(launcher->form(), 105));
    EXPECT_TRUE(launcher->Running());
    EXPECT_FALSE(driver::FindWindowOf(launcher->pid(), driver::kLauncherSplashClass));
    EXPECT_EQ(std::vector<std::string>{std::string(kDist) + "tesmiro-setup.exe"}, JobProcesses())
        << "the launcher alone";
}

struct LaunchCase {
    const char* exe;
    const char* mode;
};
class LaunchByBuild : public LauncherTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchByBuild, StartsTheRuntimeWithTheBuildsModeInTheLauncherDirectory) {
    // No tick runs: the start's own last line is the log's last, however late it is read.
    LauncherTicksHeld held;
    ASSERT_TRUE(held.ok());
    RegisterFakeRuntime();
    auto launcher = Start(GetParam().exe);
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    auto starts = StandInStarts();
    ASSERT_EQ(1u, starts.size());
    EXPECT_EQ("\"" + std::string(kJre) + "\\bin\\javaw.exe\" " + kMain + " " + GetParam().mode,
              starts[0].commandLine);
    EXPECT_EQ(std::string(kDist).substr(0, std::string(kDist).size() - 1), starts[0].directory);
    EXPECT_EQ(ExecuteFileLine(kJre, kDist),
              launcher->Log().back());
}
INSTANTIATE_TEST_SUITE_P(Builds, LaunchByBuild,
                         ::testing::Values(LaunchCase{"tesmiro-setup.exe", "ShowSetup"},
                                           LaunchCase{"tesmiro-system.exe", "ShowSetupSys"}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) {
                             return std::string(info.param.mode);
                         });

// Paths and command lines well over the 180 characters the first design allowed:
// nothing may be cut at any length.
TEST_F(LauncherTest, LongRuntimeAndLauncherPathsAreHandedOnWhole) {
    auto deepFolder = [](std::string folder, size_t length, char fill) {
        CreateDirectoryA(folder.c_str(), nullptr);
        while (folder.size() < length) {
            folder += "\\" + std::string(std::min<size_t>(40, length - folder.size() - 1), fill);
            CreateDirectoryA(folder.c_str(), nullptr);
        }
        return folder;
    };
    const std::string home = deepFolder(kJre, 200, 'j');
    CreateDirectoryA((home + "\\bin").c_str(), nullptr);
    for (const char* f : {"javaw.exe", "Kestrum.dll", "standin.ini"})
        ASSERT_TRUE(CopyFileA((std::string(kJre) + "\\bin\\" + f).c_str(), (home + "\\bin\\" + f).c_str(), FALSE));
    const std::string launcherFolder = deepFolder(std::string(kRoot) + "\\long-install", 190, 'l') + "\\";
    for (const char* f : {"tesmiro-setup.exe", "Kestrum.dll"})
        ASSERT_TRUE(CopyFileA((std::string(kDist) + f).c_str(), (launcherFolder + f).c_str(), FALSE));
    WriteRuntimeKey(kKey14, {Sz("JavaHome", home)});
    javaHome_ = home;
    // Started by its full path, from the long folder.
    auto launcher = Start("..\\" + launcherFolder.substr(std::string(kRoot).size() + 1) + "tesmiro-setup.exe");
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    const StandInStart started = StandInStarts()[0];
    const std::string commandLine = "\"" + home + "\\bin\\javaw.exe\" " + kMain + " ShowSetup";
    EXPECT_GT(commandLine.size(), 180u);
    EXPECT_EQ(commandLine, started.commandLine);
    EXPECT_GT(launcherFolder.size(), 180u);
    EXPECT_EQ(launcherFolder.substr(0, launcherFolder.size() - 1), started.directory) << "started in the launcher's folder";
    const auto log = launcher->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(ExecuteFileLine(home, launcherFolder), log.back());
    const std::string script = "\"" + home + "\\bin\\java.exe\" " + kMain + " ShowSetup\r\n";
    EXPECT_EQ(script, ReadFileBytes(work_ + "\\tesmiro.bat"));
}

TEST_F(LauncherTest, StartFromRegistryRunsTheSequenceAgain) {
    RegisterFakeRuntime();
    StandInSettings({{"SplashDelayMs", 60000}});
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    const auto firstLog = launcher->Log();
    ASSERT_TRUE(driver::Click(launcher->form(), "start from registy"));
    ASSERT_TRUE(WaitStandInStarts(2, 20000));
    EXPECT_EQ(2u, StandInStarts().size());
    EXPECT_EQ(firstLog, launcher->Log()) << "emptied and filled again, not appended";
}

} // namespace
} // namespace e2e
