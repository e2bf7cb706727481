#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FileNameCutAtFirstFullStopRestLowerCase) {
    EXPECT_EQ("tesmiro-setup", vcl::ApplicationTitleFromPath("C:\\Program Files\\Tesmiro\\tesmiro-setup.exe"));
    EXPECT_EQ("Tesmiro-system", vcl::ApplicationTitleFromPath("C:\\x\\TESMIRO-SYSTEM.EXE"));
    EXPECT_EQ("my", vcl::ApplicationTitleFromPath("D:my.launcher.exe"));
    EXPECT_EQ("Noext", vcl::ApplicationTitleFromPath("C:\\dir.d\\NoExt"));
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
    for (const auto& c : cases) EXPECT_EQ(c.shown, vcl::ExceptionDisplayText(c.message)) << c.message;
}

} // namespace
