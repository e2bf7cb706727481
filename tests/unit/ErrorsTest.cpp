#include "Errors.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(Win32ErrorText, NamesTheApiTheCodeAndTheSystemText) {
    const win::EWin32Error error("CreateFileA", ERROR_FILE_NOT_FOUND);
    EXPECT_EQ("CreateFileA failed with error 2: " + win::SystemMessageText(ERROR_FILE_NOT_FOUND), error.what());
    EXPECT_EQ(2u, error.code());
}

TEST(OleErrorText, SystemTextOrEightHexDigits) {
    const std::string accessDenied = win::SystemMessageText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(accessDenied.empty());
    EXPECT_EQ(accessDenied, win::OleError(ERROR_ACCESS_DENIED).what());
    // A status the system has no text for: all eight digits, leading zeros kept.
    EXPECT_EQ("OLE error 0004beef", std::string(win::OleError(0x0004BEEF).what()));
    EXPECT_EQ("OLE error 8004beef", std::string(win::OleError(static_cast<long>(0x8004BEEFu)).what()));
}
