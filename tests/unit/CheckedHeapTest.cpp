// The checked programs' heap finds each fault it was made for: it ends the program
// with its own exit code and one "Error:" line naming the fault, and lets a program
// without faults end as it would.
#include "CheckedHeap.h"
#include "Handles.h"
#include "ModuleFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ProbeResult {
    DWORD exitCode = 0;
    std::string errorOutput;
};

ProbeResult RunProbe(const std::string& fault) {
    const std::string self = win::ModuleFileName();
    std::string command = "\"" + self.substr(0, self.find_last_of('\\') + 1) + "tesmiro-heap-probe.exe\" " + fault;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ProbeResult result;
    if (!CreatePipe(&read, &write, &inherit, 0)) {
        ADD_FAILURE() << "no pipe";
        return result;
    }
    win::Handle reader(read), writer(write);
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writer.get();
    startup.hStdOutput = writer.get();
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
        ADD_FAILURE() << "the probe did not start: " << GetLastError();
        return result;
    }
    win::Handle process(info.hProcess), thread(info.hThread);
    writer.reset();
    // The probe's end is the barrier, not the pipe's: a Wine service the probe
    // started (its desktop) inherits the pipe and keeps it open. Its one line fits
    // the pipe's buffer.
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the probe did not end";
        TerminateProcess(process.get(), 1);
        return result;
    }
    GetExitCodeProcess(process.get(), &result.exitCode);
    char buffer[512];
    DWORD available = 0, n = 0;
    while (PeekNamedPipe(reader.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(reader.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
        result.errorOutput.append(buffer, n);
    return result;
}

TEST(CheckedHeap, EachFaultEndsTheProgramWithItsCodeAndALineNamingIt) {
    struct Case {
        const char* fault;
        DWORD exitCode;
        std::string line; // the one line on the standard error, without its end; "" for none
        std::string otherLine = "";
    };
    // A 32-bit process runs here through qemu, which reports a read at the top of the
    // address space as an illegal instruction: a fault all the same, told at once.
    const std::string illegalRead =
        sizeof(void*) == 4 ? "Error: an unhandled exception 0xC000001D (checked build)" : "";
    const DWORD found = checked::kExitHeapFault;
    const std::vector<Case> cases = {
        {"none", 0, ""},
        {"past", found, "Error: a write past a block of 10 bytes (checked heap)"},
        {"before", found, "Error: a write before a block of 10 bytes (checked heap)"},
        {"write-after-free", found, "Error: a write into a freed block of 4 bytes (checked heap)"},
        {"read-after-free", found, "Error: an access violation, as a read of freed memory meets its pattern (checked build)",
         illegalRead},
        {"twice", found, "Error: a second free of a block of 4 bytes (checked heap)"},
        {"left-behind", found, "Error: a registration outlived its window (checked build)"},
    };
    for (const Case& c : cases) {
        const ProbeResult result = RunProbe(c.fault);
        EXPECT_EQ(c.exitCode, result.exitCode) << c.fault << ": " << result.errorOutput;
        if (c.line.empty()) {
            EXPECT_EQ("", result.errorOutput) << c.fault;
        } else {
            if (c.otherLine.empty() || result.errorOutput != c.otherLine + "\r\n") {
                EXPECT_EQ(c.line + "\r\n", result.errorOutput) << c.fault;
            }
        }
    }
}

} // namespace
