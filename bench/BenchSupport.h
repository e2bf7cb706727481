// What the measurements share: a clock, medians, the figures printed for the
// script, and a runtime with the stand-in application under C:\TesmiroBench.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "Handles.h"

namespace bench {

constexpr const char* kRoot = "C:\\TesmiroBench";
constexpr const char* kRuntimeKey = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4";

double NowMicroseconds();
double Median(std::vector<double> values);
// The first (1) or third (3) quartile: the median of the lower or upper half.
double Quartile(std::vector<double> values, int which);
// One figure for the benchmark script: "<key> <value>".
void Report(const std::string& key, double value);
[[noreturn]] void Fail(const std::string& what);

// The folder holding this program (and the other benchmark programs).
std::string OwnFolder();

// A program started in a job of its own, so it ends together with what it starts.
class JobProcess {
public:
    JobProcess(const std::string& exe, const std::string& args, const std::string& directory);
    ~JobProcess();
    JobProcess(const JobProcess&) = delete;
    JobProcess& operator=(const JobProcess&) = delete;
    HANDLE process() const { return process_.get(); }
    // Ends every process of the job and waits until they are gone.
    void End();

private:
    win::Handle job_;
    win::Handle process_;
};

// C:\TesmiroBench\dist with the launchers and the library, C:\TesmiroBench\jre with
// the stand-in application as javaw.exe, registered under the runtime key.
void PrepareRuntime(const std::string& distFolder, const std::string& standInSettings);
// A fresh, empty current directory for one run.
std::string FreshWorkFolder(const std::string& name);

} // namespace bench
