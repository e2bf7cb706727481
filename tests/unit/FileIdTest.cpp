// A file is its volume and its index there: the runtime's files are recognised by
// these, not by their names, and an index is unique on its volume only.
#include "RuntimeProcesses.h"
#include "RuntimeFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using launcher::RuntimeProcesses;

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

// Another path to one file: a hard link beside it, gone with the test. A link
// to this running program cannot be deleted until it ends (under Wine): each
// run has a link of its own and removes those of runs before it.
class HardLink {
public:
    explicit HardLink(const std::wstring& target)
        : path_(target + L"." + unit::UniqueName() + L".link") {
        const std::wstring folder = target.substr(0, target.find_last_of(L'\\') + 1);
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((target + L".*.link").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do DeleteFileW((folder + found.cFileName).c_str());
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        made_ = CreateHardLinkW(path_.c_str(), target.c_str(), nullptr);
    }
    ~HardLink() { DeleteFileW(path_.c_str()); }
    HardLink(const HardLink&) = delete;
    HardLink& operator=(const HardLink&) = delete;
    bool made() const { return made_; }
    const wchar_t* path() const { return path_.c_str(); }

private:
    std::wstring path_;
    bool made_ = false;
};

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
    const HardLink link(ThisProgram());
    ASSERT_TRUE(link.made());

    struct Case {
        const char* name;
        FileId a, b;
        bool same;
    };
    for (const Case& c : {Case{"one file read twice", system, RuntimeProcesses::IdOf(SystemFile(L"kernel32.dll").c_str()), true},
                          Case{"one file through two paths", program, RuntimeProcesses::IdOf(link.path()), true},
                          Case{"two files on one volume", system, otherOnItsVolume, false},
                          Case{"the same index on another volume", system, sameIndexOtherVolume, false},
                          Case{"a file that cannot be opened", missing, missing, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, c.a == c.b);
        EXPECT_EQ(c.same, c.b == c.a);
    }
}

} // namespace
