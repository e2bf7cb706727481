#include "InOutMessage.h"

#include <gtest/gtest.h>

TEST(InOutErrorMessage, KnownCodesAndTheGeneralForm) {
    const struct {
        unsigned long code;
        const char* message;
    } cases[] = {{2, "File not found"},       {3, "Invalid filename"},        {4, "Too many open files"},
                 {5, "File access denied"},   {100, "Read beyond end of file"}, {101, "Disk full"},
                 {106, "Invalid numeric input"}, {32, "I/O error 32"},          {112, "I/O error 112"}};
    for (const auto& c : cases) EXPECT_EQ(c.message, texts::InOutErrorMessage(c.code)) << c.code;
}
