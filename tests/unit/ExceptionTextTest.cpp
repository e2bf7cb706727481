#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FileNameWithoutFolderCutAtFirstFullStop) {
    EXPECT_EQ("tesmiro-setup", texts::ApplicationTitleStem("C:\\Program Files\\Tesmiro\\tesmiro-setup.exe"));
    EXPECT_EQ("TESMIRO-SYSTEM", texts::ApplicationTitleStem("C:\\x\\TESMIRO-SYSTEM.EXE"));
    EXPECT_EQ("my", texts::ApplicationTitleStem("D:my.launcher.exe"));
    EXPECT_EQ("NoExt", texts::ApplicationTitleStem("C:\\dir.d\\NoExt"));
    EXPECT_EQ("a", texts::ApplicationTitleStem("C:/x/a.b"));
}

TEST(ExceptionDisplayText, FullStopUnlessLastCharacterSortsAtOrBeforeIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File access denied", "File access denied."},
        {"Invalid data type for 'Version'", "Invalid data type for 'Version'"},
        {"Done.", "Done."},
        {"Unknown Error No. 10048", "Unknown Error No. 10048."},
        {"Really!", "Really!"},
        {"trailing blank ", "trailing blank "},
        {"", ""},
        {"Caf\xe9", "Caf\xe9."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, texts::ExceptionDisplayText(c.message)) << c.message;
}

} // namespace
