// Which processes run the runtime: a process counts when its program is the very
// file of JavaHome\bin\javaw.exe or java.exe, whatever path led to either; a copy
// of that file is another program. The runtimes here are folders whose bin holds
// this test program under another path (a hard link), or a copy of it.
#include "RuntimeProcesses.h"
#include "RuntimeFolder.h"

#include "Handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using launcher::RuntimeProcesses;

namespace {

using unit::Placed;
using unit::RuntimeFolder;
using unit::ThisProgram;

win::Window OwnWindow() {
    return win::Window(
        CreateWindowExA(0, "STATIC", "runtime test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
}

struct RuntimeCase {
    const char* name;
    const wchar_t* program; // the runtime's program that is placed
    Placed placed;
    bool runs;
};

const RuntimeCase kCases[] = {
    {"javaw.exe is this program under another path", L"javaw.exe", Placed::HardLink, true},
    {"java.exe is this program under another path", L"java.exe", Placed::HardLink, true},
    {"javaw.exe is a copy of this program", L"javaw.exe", Placed::Copy, false},
    {"the runtime's programs are missing", L"javaw.exe", Placed::Nothing, false},
};

TEST(RuntimeProcesses, AWindowCountsWhenItsProcessRunsTheRuntimesVeryFile) {
    win::Window window = OwnWindow();
    ASSERT_TRUE(window);
    for (const RuntimeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RuntimeFolder runtime(c.program, c.placed);
        ASSERT_TRUE(runtime.Made()) << runtime.Error();
        RuntimeProcesses processes(runtime.JavaHome());
        EXPECT_EQ(c.runs, processes.Runs(window.get()));
    }
}

// With no JavaHome only a program named javaw.exe or java.exe counts (this one is
// not; the end-to-end hand-over tests meet one that is).
TEST(RuntimeProcesses, WithoutAJavaHomeThisProgramsWindowDoesNotCountAndAGoneOneAlways) {
    win::Window window = OwnWindow();
    ASSERT_TRUE(window);
    RuntimeProcesses none("");
    EXPECT_FALSE(none.Runs(window.get()));
    EXPECT_FALSE(none.AnyProcessRuns()) << "no runtime known: nothing holds a launch back";

    RuntimeFolder runtime(L"javaw.exe", Placed::Copy);
    ASSERT_TRUE(runtime.Made()) << runtime.Error();
    RuntimeProcesses other(runtime.JavaHome());
    const HWND gone = window.get();
    window.reset();
    // Its process cannot be told: it is read untitled later and passed by there.
    EXPECT_TRUE(other.Runs(gone));
}

// Another process started through this program's own path, while the runtime
// reads it through a hard link; this process itself never counts.
TEST(RuntimeProcesses, AnotherProcessOfTheRuntimesFileRunsWhateverPathStartedIt) {
    for (const RuntimeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RuntimeFolder runtime(c.program, c.placed);
        ASSERT_TRUE(runtime.Made()) << runtime.Error();
        RuntimeProcesses processes(runtime.JavaHome());
        EXPECT_FALSE(processes.AnyProcessRuns()) << "before the other process";

        std::wstring command = L"\"" + ThisProgram() + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        // Suspended: it only has to exist while it is looked for.
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                   &startup, &started));
        win::Handle process(started.hProcess), thread(started.hThread);
        EXPECT_EQ(c.runs, processes.AnyProcessRuns());
        TerminateProcess(process.get(), 0);
        WaitForSingleObject(process.get(), INFINITE);
    }
}

} // namespace
