// Texts that follow the system's own rules: the title's lower case, the locale's
// day names, and the reasons of a launch the shell refused.
#include "Application.h"
#include "DateTimeText.h"
#include "Errors.h"
#include "LaunchFailure.h"
#include "LocaleFormat.h"

#include <gtest/gtest.h>

using launcher::FromSystemTime;
using launcher::LaunchFailureText;
using launcher::ThreadLocaleFormat;

namespace {

TEST(ApplicationTitle, LettersAfterTheFirstAreLoweredByTheCodePagesRules) {
    EXPECT_EQ("tesmiro-setup", win::ApplicationTitleFromPath("C:\\Program Files\\Tesmiro\\tesmiro-setup.exe"));
    EXPECT_EQ("Tesmiro-system", win::ApplicationTitleFromPath("C:\\x\\TESMIRO-SYSTEM.EXE"));
    EXPECT_EQ("X", win::ApplicationTitleFromPath("C:\\x\\X.EXE"));
    // O with diaeresis, in the ANSI code page this test runs under.
    wchar_t upper = L'\u00D6', lower = L'\u00F6';
    char upperAnsi = 0, lowerAnsi = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, &upper, 1, &upperAnsi, 1, nullptr, &lossy) != 1 || lossy ||
        WideCharToMultiByte(CP_ACP, 0, &lower, 1, &lowerAnsi, 1, nullptr, &lossy) != 1 || lossy)
        GTEST_SKIP() << "the ANSI code page has no single-byte O with diaeresis";
    EXPECT_EQ(std::string("Tesmir") + lowerAnsi + "-setup",
              win::ApplicationTitleFromPath(std::string("C:\\x\\TESMIR") + upperAnsi + "-SETUP.EXE"));
}

// The locale numbers its days from Monday, the date text from Sunday: each day of
// one week gives the names the system itself gives.
TEST(DateTimeText, DayNamesAreTheLocalesOwnForEveryDayOfTheWeek) {
    texts::LocaleFormat f = ThreadLocaleFormat();
    f.shortDate = "ddd dddd";
    for (WORD day = 13; day <= 19; ++day) { // 13 to 19 December 2026: Sunday to Saturday
        SYSTEMTIME t{};
        t.wYear = 2026, t.wMonth = 12, t.wDay = day, t.wDayOfWeek = static_cast<WORD>(day - 13);
        char expected[128] = "";
        ASSERT_GT(GetDateFormatA(GetThreadLocale(), 0, &t, "ddd dddd", expected, sizeof expected), 0);
        EXPECT_EQ(expected, texts::DateTimeText(FromSystemTime(t), f)) << "day " << day;
    }
}

TEST(LaunchFailure, EachCodeTheShellReturnsGivesItsReason) {
    const struct {
        int code;
        std::string reason;
    } cases[] = {
        {0, "The system is out of memory or resources."},
        {2, win::SystemMessageText(2)},
        {3, win::SystemMessageText(3)},
        {5, win::SystemMessageText(5)},
        {8, win::SystemMessageText(8)},
        {11, win::SystemMessageText(11)},
        {26, "A sharing violation occurred."},
        {27, "The file name association is incomplete or invalid."},
        {28, "The request timed out."},
        {29, "The request failed."},
        {30, "Other requests are being processed."},
        {31, "No application is associated with the file."},
        {32, "A required library was not found."},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.reason.empty()) << c.code;
        EXPECT_EQ("Application Not Started: " + c.reason + " (" + std::to_string(c.code) + ")",
                  LaunchFailureText(c.code));
    }
    // A code the system has no text for.
    EXPECT_EQ("Application Not Started: The shell could not start the program. (12345)", LaunchFailureText(12345));
}

} // namespace
