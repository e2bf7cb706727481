#include "DiagnosisFile.h"

#include "AnsiText.h"
#include "LaunchTexts.h"
#include "ModuleFileName.h"
#include "PathRoom.h"
#include "PathText.h"

#include <shlobj.h>

namespace launcher {

namespace {

constexpr ULONGLONG kRotateAbove = 1024 * 1024;
using win::kPathRoom;

// FOLDERID_LocalAppData, spelt out: the import library's copy comes with every
// other folder id in one block.
constexpr KNOWNFOLDERID kLocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};

ULONGLONG AsNumber(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// When this process was created, on the wall clock (UTC); now when that cannot be
// read, and the lines then count from now.
FILETIME ProcessCreation() {
    FILETIME now, created, exited, kernel, user;
    GetSystemTimeAsFileTime(&now);
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) || AsNumber(now) < AsNumber(created))
        return now;
    return created;
}

// Milliseconds from then to now, read once from the wall clock; from then on the
// lines count on the monotonic tick.
ULONGLONG MillisecondsSince(const FILETIME& then) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return AsNumber(now) > AsNumber(then) ? (AsNumber(now) - AsNumber(then)) / 10000 : 0;
}

// Held while a launcher looks at the file's size, rotates it and opens it, so
// that launchers started together rotate once.
// Held while the file is set aside or written to, by every writer of the session.
class FileLock {
public:
    explicit FileLock(HANDLE mutex) : mutex_(mutex) {
        // Not had within a few seconds (a launcher stuck in between): go on without it.
        const DWORD state = mutex_ ? WaitForSingleObject(mutex_, 5000) : WAIT_FAILED;
        held_ = state == WAIT_OBJECT_0 || state == WAIT_ABANDONED;
    }
    ~FileLock() {
        if (held_) ReleaseMutex(mutex_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

// This program's file version, from its own version resource (no version.dll).
VS_FIXEDFILEINFO OwnVersion() {
    VS_FIXEDFILEINFO info{};
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16)); // RT_VERSION
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    // The fixed part follows a header of variable length; it starts with its signature.
    for (DWORD at = 0; bytes && at + sizeof info <= size; at += 4) {
        if (*reinterpret_cast<const DWORD*>(bytes + at) == 0xFEEF04BD) {
            CopyMemory(&info, bytes + at, sizeof info);
            break;
        }
    }
    return info;
}

} // namespace

std::string Utf8Line(const std::string& ansiText) { return win::Utf8FromAnsi(ansiText + "\r\n"); }

DiagnosisFile::DiagnosisFile()
    : origin_(ProcessCreation()), sinceCreation_(MillisecondsSince(origin_)), created_(GetTickCount64()) {}

DiagnosisFile::~DiagnosisFile() { Open(); }

void DiagnosisFile::Open() {
    if (opened_) return;
    opened_ = true;
    const std::vector<std::string> waiting = std::move(waiting_);
    waiting_.clear();
    // Wide all the way: a user name outside the ANSI code page still has a file.
    wchar_t folder[kPathRoom];
    PWSTR known = nullptr;
    const bool found = SUCCEEDED(SHGetKnownFolderPath(kLocalAppData, KF_FLAG_CREATE, nullptr, &known)) &&
                       lstrlenW(known) < static_cast<int>(kPathRoom) - 32;
    if (found) lstrcpyW(folder, known);
    CoTaskMemFree(known);
    if (!found) return;
    lstrcatW(folder, L"\\Tesmiro");
    // A folder that exists already, or cannot be made, shows in the open below.
    CreateDirectoryW(folder, nullptr);
    wchar_t path[kPathRoom], older[kPathRoom];
    wsprintfW(path, L"%s\\tesmiro.log", folder);
    wsprintfW(older, L"%s\\tesmiro.1.log", folder);
    // Held until the header and the lines that waited are written: launchers
    // started together open their files at once, and their bursts must not mix.
    lock_.reset(CreateMutexA(nullptr, FALSE, "Local\\Tesmiro.DiagnosisRotation"));
    FileLock lock(lock_.get());
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(path, GetFileExInfoStandard, &data) &&
            ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kRotateAbove) {
            // Refused while another launcher has the file open (no delete sharing):
            // the file then grows a little further and a later start rotates it.
            MoveFileExW(path, older, MOVEFILE_REPLACE_EXISTING);
        }
        // Appending: each write lands at the end, after the other launchers' lines.
        file_.reset(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    if (!file_) return;

    const std::string program = win::ModuleFileName();
    const char* name = program.c_str() + texts::FileNameStart(program);
    // The header's time is the lines' origin: a line's time is it plus its offset.
    SYSTEMTIME t;
    FILETIME local;
    if (!FileTimeToLocalFileTime(&origin_, &local) || !FileTimeToSystemTime(&local, &t)) GetLocalTime(&t);
    const VS_FIXEDFILEINFO v = OwnVersion();
    // wsprintf writes at most 1024 characters: the folder goes on after it.
    char header[1024];
    wsprintfA(header, "%04u-%02u-%02uT%02u:%02u:%02u.%03u %.300s version %u.%u.%u.%u mode %s pid %lu folder ", t.wYear,
              t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, name, HIWORD(v.dwFileVersionMS),
              LOWORD(v.dwFileVersionMS), HIWORD(v.dwFileVersionLS), LOWORD(v.dwFileVersionLS), texts::kLaunchMode,
              GetCurrentProcessId());
    // The folder as the process sees it, without the backslash it ends in.
    std::string current = win::CurrentFolder();
    if (current.size() > 3) current.pop_back();
    std::string burst = Utf8Line(header + current);
    for (const std::string& line : waiting) burst += Utf8Line(line);
    DWORD written = 0;
    // A full disk or a file taken away: the run goes on without its diagnosis.
    if (!WriteFile(file_.get(), burst.data(), static_cast<DWORD>(burst.size()), &written, nullptr)) file_.reset();
}

void DiagnosisFile::Line(const std::string& ansiText) {
    if (opened_ && !file_) return;
    char prefix[48];
    // The process id tells apart the lines of launchers started together.
    wsprintfA(prefix, "+%lu [%lu] ", static_cast<unsigned long>(sinceCreation_ + (GetTickCount64() - created_)),
              GetCurrentProcessId());
    if (opened_) Write(prefix + ansiText);
    else waiting_.push_back(prefix + ansiText);
}

void DiagnosisFile::Write(const std::string& ansiText) {
    const std::string bytes = Utf8Line(ansiText);
    // Appending writes that meet may land at one offset under Wine: one at a time.
    FileLock lock(lock_.get());
    DWORD written = 0;
    // A full disk or a file taken away: the run goes on without its diagnosis.
    if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) file_.reset();
}

} // namespace launcher
