// The shortcuts and the start script that a launching start sequence leaves behind.
#include "Fixture.h"
#include "LnkReader.h"

#include <algorithm>
#include <memory>

namespace e2e {
namespace {

const std::string kScript = "\"" + std::string(kJre) + "\\bin\\java.exe\" " + kMain + " ShowSetup\r\n";

class Artefacts : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", kNever}});
    }
    void ExpectLink(const std::string& path, const std::string& arguments) {
        SCOPED_TRACE(path);
        ShellLink link = ReadShellLink(ReadFileBytes(path));
        ASSERT_TRUE(link.valid);
        EXPECT_EQ(std::string(kJre) + "\\bin\\javaw.exe", link.target);
        EXPECT_EQ(arguments, link.arguments);
        EXPECT_EQ(kDist, link.workingDirectory);
        EXPECT_EQ(std::string(kDist) + "Icon.ico", link.iconLocation);
        EXPECT_EQ(0, link.iconIndex);
        EXPECT_EQ(1, link.showCommand);
    }
    std::string Desktop(const char* name) const { return DefaultDesktop() + "\\" + name; }
    std::string Here(const char* name) const { return work_ + "\\" + name; }
};

// The system's words for a status, as a log line gives them: line end and final full stop removed.
std::string Reason(unsigned long status) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   status, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = text ? text : "";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    return reason;
}

// "<link> not saved in <folder>: <reason> (0x<status>)", with the reason the
// system gives for the status the line names.
void ExpectNotSavedLine(const std::string& line, const std::string& link, const std::string& folder) {
    const std::string start = link + " not saved in " + folder + ": ";
    ASSERT_EQ(0u, line.rfind(start, 0)) << line;
    const size_t open = line.rfind(" (0x");
    ASSERT_NE(std::string::npos, open) << line;
    ASSERT_EQ(open + 4 + 8 + 1, line.size()) << line;
    const std::string hex = line.substr(open + 4, 8);
    EXPECT_EQ(std::string::npos, hex.find_first_not_of("0123456789ABCDEF")) << line;
    const unsigned long status = std::stoul(hex, nullptr, 16);
    EXPECT_TRUE(status & 0x80000000u) << "a failure status: " << line;
    EXPECT_EQ(Reason(status), line.substr(start.size(), open - start.size())) << line;
}

// The desktop folder's value as the launcher reads it: an empty text or no value
// gives no desktop copy (the path would name the current drive's root); a number
// is the registry error after the first save. The artefacts come after the launch:
// the application runs all the same, and is waited for and handed over.
struct DesktopCase {
    const char* name;
    bool present;
    RegValue value;
    const char* error; // the default display's text, or null
};

class DesktopValue : public Artefacts, public ::testing::WithParamInterface<DesktopCase> {
protected:
    void SetUp() override {
        Artefacts::SetUp();
        // Wine's shell rewrites "Shell Folders\Desktop" from "User Shell Folders\Desktop"
        // whenever a link resolves a path: without the latter, the seeded value stays.
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kExplorer) + "\\User Shell Folders").c_str(),
                                               0, KEY_QUERY_VALUE | KEY_SET_VALUE, userFolders_.put()));
        savedSize_ = sizeof saved_;
        hadUserDesktop_ = RegQueryValueExA(userFolders_.get(), "Desktop", nullptr, &savedType_,
                                           reinterpret_cast<BYTE*>(saved_), &savedSize_) == ERROR_SUCCESS;
        RegDeleteValueA(userFolders_.get(), "Desktop");
        DeleteFileA("C:\\Configuration.lnk");
        DeleteFileA("C:\\Zentrova.lnk");
    }
    void TearDown() override {
        Artefacts::TearDown();
        if (hadUserDesktop_)
            RegSetValueExA(userFolders_.get(), "Desktop", 0, savedType_, reinterpret_cast<const BYTE*>(saved_), savedSize_);
        DeleteFileA("C:\\Configuration.lnk");
        DeleteFileA("C:\\Zentrova.lnk");
    }

private:
    win::RegKey userFolders_;
    bool hadUserDesktop_ = false;
    DWORD savedType_ = REG_EXPAND_SZ, savedSize_ = 0;
    char saved_[1024] = "";
};

TEST_P(DesktopValue, DecidesTheDesktopCopy) {
    const DesktopCase& c = GetParam();
    {
        win::RegKey folders;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kExplorer) + "\\Shell Folders").c_str(), 0,
                                               KEY_SET_VALUE, folders.put()));
        RegDeleteValueA(folders.get(), "Desktop");
    }
    if (c.present) SetDesktopValue(c.value);
    // An application that comes up, to be handed over once the box is dismissed.
    if (c.error) StandInSettings({{"SplashDelayMs", 300}});
    auto launcher = Start();
    if (c.error) {
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        EXPECT_EQ(c.error, box.text);
        driver::Dismiss(box);
        ASSERT_TRUE(launcher->WaitNoMessageBox());
        EXPECT_TRUE(HasErrorLine(launcher->pid(), box.text, "", "winlayer/Registry.cpp")) << "the box's error, kept";
        EXPECT_TRUE(FileExists(Here("Configuration.lnk")));
        EXPECT_FALSE(FileExists(Here("Zentrova.lnk"))) << "the error ends the start after the first save";
        ASSERT_TRUE(WaitStandInStarts(1, 20000)) << "launched before the artefacts";
        EXPECT_EQ(1u, StandInStarts().size());
        // The application is on its way: after the box the launcher waits for it,
        // hands it over and ends, as on any start.
        ASSERT_TRUE(launcher->WaitExit(60000)) << "stuck after the error";
        std::string end;
        for (const std::string& line : DiagnosisTextsOf(launcher->pid()))
            if (line.rfind("End:", 0) == 0) end = line;
        EXPECT_EQ(0u, end.rfind("End: handed over at tick ", 0)) << end;
        EXPECT_EQ(1u, StandInStarts().size()) << "launched once";
    } else {
        ASSERT_TRUE(launcher->WaitReady());
        ASSERT_TRUE(WaitStandInStarts(1, 20000));
        EXPECT_TRUE(FileExists(Here("Configuration.lnk")));
        EXPECT_TRUE(FileExists(Here("Zentrova.lnk")));
        EXPECT_EQ(ExecuteFileLine(kJre, kDist), launcher->Log().back()) << "no line for a copy never tried";
    }
    EXPECT_FALSE(FileExists(Desktop("Configuration.lnk")));
    EXPECT_FALSE(FileExists("C:\\Configuration.lnk")) << "no copy in the current drive's root";
    EXPECT_FALSE(FileExists("C:\\Zentrova.lnk"));
}

INSTANTIATE_TEST_SUITE_P(
    DesktopValues, DesktopValue,
    ::testing::Values(DesktopCase{"EmptyText", true, Sz("Desktop", ""), nullptr},
                      DesktopCase{"NoValue", false, Sz("Desktop", ""), nullptr},
                      DesktopCase{"Number", true, Dword("Desktop", 7), "Invalid data type for 'Desktop'"}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

class ArtefactsByBuild : public Artefacts, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArtefactsByBuild, BothShortcutsTwiceAndTheScriptWithTheSameContentInEveryBuild) {
    WriteFileBytes(Here("tesmiro.bat"), std::string(5000, 'x') + "\r\nold second line\r\n");
    auto launcher = Start(GetParam());
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000));
    ExpectLink(Here("Configuration.lnk"), kMain + "  ShowSetup");
    ExpectLink(Here("Zentrova.lnk"), kMain);
    EXPECT_EQ(ReadFileBytes(Here("Configuration.lnk")), ReadFileBytes(Desktop("Configuration.lnk")));
    EXPECT_EQ(ReadFileBytes(Here("Zentrova.lnk")), ReadFileBytes(Desktop("Zentrova.lnk")));
    EXPECT_EQ(kScript, ReadFileBytes(Here("tesmiro.bat")));
    EXPECT_EQ(kScript.size(), ReadFileBytes(Here("tesmiro.bat")).size());
}
INSTANTIATE_TEST_SUITE_P(Builds, ArtefactsByBuild, ::testing::Values("tesmiro-setup.exe", "tesmiro-system.exe"));

// The shell-link class registered with a library that does not exist (Wine reads
// classes from the machine's key only): the shell cannot make a shell link while
// this lives. The registration is put back after.
class ShellLinkClassBroken {
public:
    ShellLinkClassBroken() {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, server_.put()) != ERROR_SUCCESS)
            return;
        DWORD type = 0, size = sizeof saved_ - 1;
        if (RegQueryValueExA(server_.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(saved_), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            return;
        savedSize_ = size;
        ok_ = RegSetValueExA(server_.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kMissing),
                             sizeof kMissing) == ERROR_SUCCESS;
    }
    ~ShellLinkClassBroken() {
        if (ok_) RegSetValueExA(server_.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_), savedSize_);
    }
    ShellLinkClassBroken(const ShellLinkClassBroken&) = delete;
    ShellLinkClassBroken& operator=(const ShellLinkClassBroken&) = delete;
    bool ok() const { return ok_; }

private:
    static constexpr const char* kKey = "Software\\Classes\\CLSID\\{00021401-0000-0000-C000-000000000046}\\InprocServer32";
    static constexpr const char kMissing[] = "C:\\nowhere\\missing-shell.dll";
    win::RegKey server_;
    char saved_[MAX_PATH] = "";
    DWORD savedSize_ = 0;
    bool ok_ = false;
};

// A shell link the shell cannot make costs the shortcuts only: the application has
// been launched, each shortcut is logged as not saved, and the diagnosis file keeps
// the COM error with where it was raised.
TEST_F(Artefacts, AShellLinkTheShellCannotMakeIsLoggedAndKeptWithItsPlace) {
    ShellLinkClassBroken broken;
    ASSERT_TRUE(broken.ok());
    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000)) << "launched all the same";
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd) << "no box";
    const auto log = launcher->Log();
    for (const char* link : {"Configuration.lnk", "Zentrova.lnk"}) {
        const std::string start = std::string(link) + " not saved: ";
        auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        ASSERT_NE(log.end(), line) << link << "\n" << testing::PrintToString(log);
        const std::string error = line->substr(start.size());
        EXPECT_FALSE(error.empty()) << link;
        EXPECT_TRUE(HasErrorLine(launcher->pid(), error, "saving " + std::string(link) + ", ", "artefacts/Shortcut.cpp"))
            << link << ": " << error;
        EXPECT_FALSE(FileExists(Here(link))) << link;
    }
}

// A start script that cannot be written does not stop the launch: standard users
// may not write beside a launcher installed under Program Files.
enum class Obstacle { currentFolderReadOnly, scriptReadOnly, scriptIsAFolder };
struct UnwritableCase {
    const char* name;
    Obstacle obstacle;
};
class UnwritableScript : public Artefacts, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableScript, IsLoggedAndTheApplicationStartsWithoutABox) {
    const Obstacle obstacle = GetParam().obstacle;
    const std::string oldScript = "old script\r\n";
    std::unique_ptr<ImmutablePath> locked;
    if (obstacle == Obstacle::currentFolderReadOnly) {
        locked = std::make_unique<ImmutablePath>(work_);
    } else if (obstacle == Obstacle::scriptReadOnly) {
        WriteFileBytes(Here("tesmiro.bat"), oldScript);
        locked = std::make_unique<ImmutablePath>(Here("tesmiro.bat"));
    } else {
        // A folder of that name refuses the open with the same access-denied code.
        ASSERT_TRUE(CreateDirectoryA(Here("tesmiro.bat").c_str(), nullptr));
    }
    if (locked) {
        ASSERT_TRUE(locked->ok()) << "the host could not make it immutable (root and chattr needed)";
    }

    auto launcher = Start();
    ASSERT_TRUE(launcher->WaitReady());
    ASSERT_TRUE(WaitStandInStarts(1, 20000)) << "launched all the same";
    EXPECT_FALSE(driver::FindMessageBox(launcher->pid()).hwnd) << "no box";
    const auto log = launcher->Log();
    // Shortcuts that cannot be saved in the current folder are named, in the order of the saves.
    const size_t unsaved = obstacle == Obstacle::currentFolderReadOnly ? 2 : 0;
    ASSERT_GE(log.size(), 2u + unsaved);
    EXPECT_EQ(0u, log[log.size() - 2 - unsaved].rfind("ExecuteFile ", 0));
    if (unsaved) {
        ExpectNotSavedLine(log[log.size() - 3], "Configuration.lnk", work_ + "\\");
        ExpectNotSavedLine(log[log.size() - 2], "Zentrova.lnk", work_ + "\\");
    }
    EXPECT_EQ("tesmiro.bat not written: File access denied", log.back());
    EXPECT_TRUE(HasErrorLine(launcher->pid(), "File access denied", "writing tesmiro.bat, ", "artefacts/StartScript.cpp"))
        << "its error kept, as a shortcut's is";

    for (const char* name : {"Configuration.lnk", "Zentrova.lnk"}) {
        EXPECT_TRUE(FileExists(Desktop(name))) << name;
        EXPECT_EQ(obstacle != Obstacle::currentFolderReadOnly, FileExists(Here(name))) << name;
    }
    if (obstacle == Obstacle::currentFolderReadOnly) {
        EXPECT_FALSE(FileExists(Here("tesmiro.bat")));
    } else if (obstacle == Obstacle::scriptReadOnly) {
        EXPECT_EQ(oldScript, ReadFileBytes(Here("tesmiro.bat")));
    }
}
INSTANTIATE_TEST_SUITE_P(Unwritable, UnwritableScript,
                         ::testing::Values(UnwritableCase{"CurrentFolderReadOnly", Obstacle::currentFolderReadOnly},
                                           UnwritableCase{"ScriptReadOnly", Obstacle::scriptReadOnly},
                                           UnwritableCase{"ScriptIsAFolder", Obstacle::scriptIsAFolder}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace e2e
