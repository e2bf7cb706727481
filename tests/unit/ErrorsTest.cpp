#include "Errors.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(Win32ErrorText, NamesTheApiTheCodeAndTheSystemText) {
    const win::EWin32Error error("CreateFileA", ERROR_FILE_NOT_FOUND, TESMIRO_HERE);
    EXPECT_EQ("CreateFileA failed with error 2: " + win::SystemMessageText(ERROR_FILE_NOT_FOUND), error.what());
    EXPECT_EQ(2u, error.code());
}

TEST(OleErrorText, SystemTextOrEightHexDigits) {
    const std::string accessDenied = win::SystemMessageText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(accessDenied.empty());
    EXPECT_EQ(accessDenied, win::OleError(ERROR_ACCESS_DENIED, TESMIRO_HERE).what());
    // A status the system has no text for: all eight digits, leading zeros kept.
    EXPECT_EQ("OLE error 0004beef", std::string(win::OleError(0x0004BEEF, TESMIRO_HERE).what()));
    EXPECT_EQ("OLE error 8004beef", std::string(win::OleError(static_cast<long>(0x8004BEEFu), TESMIRO_HERE).what()));
}

// An error carries the place it was raised at in itself, whatever was raised
// between its making and its display.
TEST(ErrorPlace, IsTheFileAndLineItWasRaisedAt) {
    int line = 0;
    try {
        line = __LINE__ + 1;
        TESMIRO_RAISE(win::ERegistryException, std::string("Invalid data type for 'Bad'"));
    } catch (const win::Exception& first) {
        try {
            TESMIRO_RAISE(win::EWin32Error, "SetTimer", 8);
        } catch (const win::Exception&) {
        }
        EXPECT_EQ("tests/unit/ErrorsTest.cpp:" + std::to_string(line), first.Place());
    }
    EXPECT_NE(0, line) << "raised";
}
