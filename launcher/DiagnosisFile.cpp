#include "DiagnosisFile.h"

#include "AnsiText.h"
#include "LaunchTexts.h"
#include "ModuleFileName.h"

#include <shlobj.h>

namespace {

constexpr ULONGLONG kRotateAbove = 1024 * 1024;
constexpr DWORD kPathRoom = MAX_PATH * 4;

// FOLDERID_LocalAppData, spelt out: the import library's copy comes with every
// other folder id in one block.
constexpr KNOWNFOLDERID kLocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};

ULONGLONG AsNumber(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

ULONGLONG Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return AsNumber(now);
}

ULONGLONG ProcessStart() {
    FILETIME created, exited, kernel, user;
    return GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) ? AsNumber(created) : Now();
}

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

DiagnosisFile::DiagnosisFile() : started_(ProcessStart()) {
    char folder[kPathRoom] = "";
    PWSTR wide = nullptr;
    const bool found = SUCCEEDED(SHGetKnownFolderPath(kLocalAppData, KF_FLAG_CREATE, nullptr, &wide)) &&
                       WideCharToMultiByte(CP_ACP, 0, wide, -1, folder, kPathRoom - 32, nullptr, nullptr) > 1;
    CoTaskMemFree(wide);
    if (!found) return;
    lstrcatA(folder, "\\Tesmiro");
    // A folder that exists already, or cannot be made, shows in the open below.
    CreateDirectoryA(folder, nullptr);
    char path[kPathRoom], older[kPathRoom];
    wsprintfA(path, "%s\\tesmiro.log", folder);
    wsprintfA(older, "%s\\tesmiro.1.log", folder);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
        ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kRotateAbove) {
        // Another launcher may rotate at the same moment: one of the two wins, and
        // both go on with a new file.
        MoveFileExA(path, older, MOVEFILE_REPLACE_EXISTING);
    }
    // Appending writes land whole at the end even with another launcher writing.
    file_.reset(CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return;

    char program[kPathRoom] = "";
    const DWORD n = GetModuleFileNameA(nullptr, program, kPathRoom);
    if (n == 0 || n >= kPathRoom) program[0] = '\0';
    const char* name = program;
    for (const char* p = program; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    SYSTEMTIME t;
    GetLocalTime(&t);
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
    Write(header + current);
}

void DiagnosisFile::Line(const std::string& ansiText) {
    if (!file_) return;
    char elapsed[32];
    wsprintfA(elapsed, "+%lu ", static_cast<unsigned long>((Now() - started_) / 10000));
    Write(elapsed + ansiText);
}

void DiagnosisFile::Write(const std::string& ansiText) {
    const std::string bytes = Utf8Line(ansiText);
    DWORD written = 0;
    // A full disk or a file taken away: the run goes on without its diagnosis.
    if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) file_.reset();
}
