// usage: tesmiro-e2e.exe <dist folder> [gtest options]
// With TESMIRO_CHECKED_PROGRAMS=1 the launchers come from the dist folder's checked/
// (the checked build: a heap that ends the program at the first use after free).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Window positions and pixels as the display has them, at any dpi.
    SetProcessDPIAware();
    // Listing the tests needs no launchers.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (argc < 2) {
        fprintf(stderr, "usage: %s <dist folder> [gtest options]\n", argv[0]);
        return 2;
    }
    // The session's desktop comes up from this process, outside every test's job:
    // Wine 10 starts its desktop process (explorer.exe) from the first process that
    // needs it, which would otherwise be a launcher in a job that the test then ends,
    // taking the desktop with it (Wine 8 starts it with the session).
    GetDesktopWindow();
    const char* checked = getenv("TESMIRO_CHECKED_PROGRAMS");
    e2e::PrepareSuite(argv[1], checked && std::string(checked) == "1");
    return RUN_ALL_TESTS();
}
