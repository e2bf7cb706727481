#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

double NowMicroseconds() {
    static const double perMicrosecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1e6;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMicrosecond;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quartile(std::vector<double> values, int which) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    if (which == 1) values.resize(half);
    else values.erase(values.begin(), values.begin() + static_cast<long>(values.size() - half));
    return Median(values);
}

void Report(const std::string& key, double value) {
    std::printf("%s %.3f\n", key.c_str(), value);
    std::fflush(stdout);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "tesmiro-bench: %s (error %lu)\n", what.c_str(), GetLastError());
    std::exit(1);
}

std::string OwnFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

JobProcess::JobProcess(const std::string& exe, const std::string& args, const std::string& directory)
    : job_(CreateJobObjectA(nullptr, nullptr)) {
    if (!job_) Fail("CreateJobObject");
    std::string commandLine = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        directory.c_str(), &si, &pi))
        Fail("CreateProcess " + exe);
    process_.reset(pi.hProcess);
    win::Handle thread(pi.hThread);
    if (!AssignProcessToJobObject(job_.get(), pi.hProcess)) Fail("AssignProcessToJobObject");
    ResumeThread(thread.get());
}

JobProcess::~JobProcess() { End(); }

void JobProcess::End() {
    if (!job_) return;
    TerminateJobObject(job_.get(), 1);
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    for (int i = 0; i < 500; ++i) {
        if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &info, sizeof info, nullptr) ||
            info.ActiveProcesses == 0)
            break;
        Sleep(10);
    }
    WaitForSingleObject(process_.get(), 10000);
    job_.reset();
}

namespace {
void Copy(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) Fail("CopyFile " + from);
}
void WriteText(const std::string& path, const std::string& text) {
    win::FileHandle f(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!f || !WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) Fail("write " + path);
}
} // namespace

void PrepareRuntime(const std::string& distFolder, const std::string& standInSettings) {
    const std::string root = kRoot;
    for (const char* sub : {"", "\\dist", "\\jre", "\\jre\\bin", "\\work"}) CreateDirectoryA((root + sub).c_str(), nullptr);
    const std::string dist = distFolder + "\\";
    for (const char* name : {"tesmiro-setup.exe", "Kestrum.dll"}) Copy(dist + name, root + "\\dist\\" + name);
    for (const char* name : {"minimal-launcher.exe", "create-process-launcher.exe", "same-work-launcher.exe"})
        Copy(OwnFolder() + name, root + "\\dist\\" + name);
    Copy(dist + "zentrova-standin.exe", root + "\\jre\\bin\\javaw.exe");
    Copy(dist + "Kestrum.dll", root + "\\jre\\bin\\Kestrum.dll");
    WriteText(root + "\\jre\\bin\\standin.ini", "[standin]\r\n" + standInSettings);

    win::RegKey key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRuntimeKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        Fail("RegCreateKeyEx");
    const std::string home = root + "\\jre";
    RegSetValueExA(key.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                   static_cast<DWORD>(home.size() + 1));
}

std::string FreshWorkFolder(const std::string& name) {
    std::string folder = std::string(kRoot) + "\\work\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* file : {"\\Configuration.lnk", "\\Zentrova.lnk", "\\tesmiro.bat", "\\Bench configuration.lnk",
                             "\\Bench application.lnk", "\\bench.bat"})
        DeleteFileA((folder + file).c_str());
    return folder;
}

} // namespace bench
