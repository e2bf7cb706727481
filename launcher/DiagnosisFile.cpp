#include "DiagnosisFile.h"

#include "LaunchTexts.h"
#include "ModuleFileName.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace {

constexpr const char* kFolder = "Tesmiro";
constexpr const char* kFileName = "tesmiro.log";
constexpr const char* kOlderFileName = "tesmiro.1.log";
constexpr ULONGLONG kRotateAbove = 1024 * 1024;

std::string LocalAppData() {
    PWSTR wide = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &wide))) {
        const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            path.assign(static_cast<size_t>(n), '\0');
            WideCharToMultiByte(CP_ACP, 0, wide, -1, &path[0], n, nullptr, nullptr);
            path.resize(static_cast<size_t>(n - 1));
        }
    }
    CoTaskMemFree(wide);
    return path;
}

ULONGLONG NowAsFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

ULONGLONG ProcessStart() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return NowAsFileTime();
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

std::string LocalTimestamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const std::string ms = std::to_string(1000 + t.wMilliseconds).substr(1);
    return std::to_string(t.wYear) + "-" + TwoDigits(t.wMonth) + "-" + TwoDigits(t.wDay) + "T" + TwoDigits(t.wHour) +
           ":" + TwoDigits(t.wMinute) + ":" + TwoDigits(t.wSecond) + "." + ms;
}

std::string FileVersion(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return "unknown";
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info)
        return "unknown";
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." + std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." + std::to_string(LOWORD(info->dwFileVersionLS));
}

std::string CurrentFolder() {
    char folder[MAX_PATH * 4] = "";
    const DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
}

} // namespace

std::string Utf8Line(const std::string& ansiText) {
    std::string line = ansiText + "\r\n";
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    if (wideLength <= 0) return line;
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), wide.data(), wideLength);
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return line;
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], n, nullptr, nullptr);
    return utf8;
}

DiagnosisFile::DiagnosisFile() : started_(ProcessStart()) {
    const std::string base = LocalAppData();
    if (base.empty()) return;
    const std::string folder = base + "\\" + kFolder;
    // A folder that exists already, or cannot be made, shows in the open below.
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\" + kFileName;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
        ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kRotateAbove) {
        // Another launcher may rotate at the same moment: one of the two wins, and
        // both go on with a new file.
        MoveFileExA(path.c_str(), (folder + "\\" + kOlderFileName).c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    // Appending writes land whole at the end even with another launcher writing.
    file_.reset(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return;
    const std::string program = vcl::ModuleFileName();
    const std::string name = program.substr(program.find_last_of("\\/:") + 1);
    Write(LocalTimestamp() + " " + name + " version " + FileVersion(program) + " mode " + texts::kLaunchMode + " pid " +
          std::to_string(GetCurrentProcessId()) + " folder " + CurrentFolder());
}

void DiagnosisFile::Line(const std::string& ansiText) {
    if (!file_) return;
    const ULONGLONG elapsedMs = (NowAsFileTime() - started_) / 10000;
    Write("+" + std::to_string(elapsedMs) + " " + ansiText);
}

void DiagnosisFile::Write(const std::string& ansiText) {
    const std::string bytes = Utf8Line(ansiText);
    DWORD written = 0;
    // A full disk or a file taken away: the run goes on without its diagnosis.
    if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) file_.reset();
}
