// A file is its volume and its index there: the runtime's files are recognised by
// these, not by their names, and an index is unique on its volume only.
#include "RuntimeProcesses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FileId = RuntimeProcesses::FileId;

std::wstring SystemFile(const wchar_t* name) {
    std::vector<wchar_t> folder(MAX_PATH);
    const UINT n = GetSystemDirectoryW(folder.data(), MAX_PATH);
    return std::wstring(folder.data(), n < MAX_PATH ? n : 0) + L"\\" + name;
}

std::wstring ThisProgram() {
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return std::wstring(path.data(), n < path.size() ? n : 0);
}

// Under Wine an index is the Unix inode number, and the drives of a test session
// lie on one Unix file system: no two real files share an index. The file with
// the same index on another volume is made from what two real files read.
TEST(FileId, IsOneFileOnlyOnOneVolumeWithOneIndex) {
    const FileId system = RuntimeProcesses::IdOf(SystemFile(L"kernel32.dll").c_str());
    const FileId otherOnItsVolume = RuntimeProcesses::IdOf(SystemFile(L"user32.dll").c_str());
    const FileId program = RuntimeProcesses::IdOf(ThisProgram().c_str());
    ASSERT_TRUE(system.valid && otherOnItsVolume.valid && program.valid);
    ASSERT_EQ(system.volume, otherOnItsVolume.volume);
    ASSERT_NE(system.volume, program.volume) << "the system folder and this program lie on one volume";

    FileId sameIndexOtherVolume = program;
    sameIndexOtherVolume.indexHigh = system.indexHigh;
    sameIndexOtherVolume.indexLow = system.indexLow;
    const FileId missing = RuntimeProcesses::IdOf(L"C:\\no such folder\\no such file");

    struct Case {
        const char* name;
        FileId a, b;
        bool same;
    };
    for (const Case& c : {Case{"one file read twice", system, RuntimeProcesses::IdOf(SystemFile(L"kernel32.dll").c_str()), true},
                          Case{"two files on one volume", system, otherOnItsVolume, false},
                          Case{"the same index on another volume", system, sameIndexOtherVolume, false},
                          Case{"a file that cannot be opened", missing, missing, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, c.a == c.b);
        EXPECT_EQ(c.same, c.b == c.a);
    }
}

} // namespace
