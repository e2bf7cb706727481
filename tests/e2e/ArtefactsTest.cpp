// The shortcuts and the start script that a launching start sequence leaves behind.
#include "Fixture.h"
#include "LnkReader.h"

namespace e2e {
namespace {

const std::string kMain = "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application";
const std::string kScript = "\"" + std::string(kJre) + "\\bin\\java.exe\" " + kMain + " ShowSetup\r\n";

class Artefacts : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        RegisterFakeRuntime();
        StandInSettings({{"SplashDelayMs", 600000}});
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

TEST_F(Artefacts, ScriptThatCannotBeWrittenStopsTheLaunchAfterBothShortcuts) {
    // Wine lets root write read-only files; a directory of that name refuses the
    // open with the same access-denied code.
    ASSERT_TRUE(CreateDirectoryA(Here("tesmiro.bat").c_str(), nullptr));
    auto launcher = Start();
    driver::MessageBoxInfo box = launcher->WaitMessageBox();
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ("tesmiro-setup", box.caption);
    EXPECT_EQ("File access denied.", box.text);
    driver::Dismiss(box);
    ASSERT_TRUE(launcher->WaitReady());
    for (const char* name : {"Configuration.lnk", "Zentrova.lnk"}) {
        EXPECT_TRUE(FileExists(Here(name))) << name;
        EXPECT_TRUE(FileExists(Desktop(name))) << name;
    }
    EXPECT_EQ(0u, launcher->Log().back().rfind("ExecuteFile ", 0));
    Sleep(500);
    EXPECT_TRUE(StandInStarts().empty());
}

} // namespace
} // namespace e2e
