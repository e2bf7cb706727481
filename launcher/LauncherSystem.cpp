#include "LauncherSystem.h"

#include "WindowsDesktop.h"
#include "LaunchFailure.h"
#include "LaunchTexts.h"
#include "LauncherFiles.h"
#include "LauncherWindow.h"
#include "Registry.h"
#include "RuntimeProcesses.h"
#include "ShellLaunch.h"

namespace {

class RegistryRuntimeKey final : public run::RuntimeKey {
public:
    // Read-only and in the 32-bit view: a standard user may read the runtime
    // keys, and both builds find the runtime where a 32-bit runtime registers.
    RegistryRuntimeKey() : registry_(KEY_READ | KEY_WOW64_32KEY) { registry_.SetRootKey(HKEY_LOCAL_MACHINE); }
    bool Open() { return registry_.OpenKey(texts::kRuntimeKey14, false) || registry_.OpenKey(texts::kRuntimeKey13, false); }
    std::vector<std::string> ValueNames() override { return registry_.GetValueNames(); }
    std::string ReadString(const std::string& name) override { return registry_.ReadString(name); }

private:
    win::TRegistry registry_;
};

// The desktop as the launcher searches it: its wake-ups from the launcher's
// endpoint, its lines and splash on the launcher's window.
class LauncherDesktop final : public WindowsDesktop {
public:
    LauncherDesktop(const std::string& javaHome, unsigned long launchedProcess, LauncherSystem& system,
                    LauncherWindow& window)
        : WindowsDesktop(javaHome, launchedProcess), system_(system), window_(window) {}

    void SendWakeUp() override { system_.SendWakeUp(); }
    void Log(const std::string& line) override { window_.Log(line); }
    bool ShowSplash() override {
        try {
            window_.ShowSplash();
            return true;
        } catch (const win::Exception& e) {
            // The launch must not wait for a picture: the first tick tries again.
            system_.ErrorLogged(e, "showing the splash, ");
        } catch (const std::exception& e) {
            system_.ErrorLogged(e.what(), "showing the splash");
        }
        return false;
    }
    // The session's end arrives during a pause.
    bool Ending() override { return window_.Closing(); }

private:
    LauncherSystem& system_;
    LauncherWindow& window_;
};

} // namespace

LauncherSystem::LauncherSystem(LauncherWindow& window) : window_(window) {
    win::Application().SetErrorObserver(this);
}

LauncherSystem::~LauncherSystem() { win::Application().SetErrorObserver(nullptr); }

void LauncherSystem::ErrorLogged(const std::string& text, const std::string& place) {
    std::string line = "Error: " + text;
    if (!place.empty()) line.append(" (").append(place).append(")");
    diagnosis_.Line(line);
}

std::unique_ptr<run::RuntimeKey> LauncherSystem::OpenRuntimeKey() {
    auto key = std::make_unique<RegistryRuntimeKey>();
    if (!key->Open()) return nullptr;
    return key;
}

std::string LauncherSystem::LauncherDirectory() { return ::LauncherDirectory(); }
bool LauncherSystem::MarkerFileExists() noexcept { return ::MarkerFileExists(); }

void LauncherSystem::EndLine(const std::string& line) noexcept {
    diagnosis_.Line(line);
    diagnosis_.Open();
}

search::Outcome LauncherSystem::Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                                       const search::Memory& memory) {
    // The pauses retrieve messages; the launcher's own handlers wait for the end.
    win::TForm::HandlerHold hold(window_);
    if (verbose)
        window_.Log("################################ Searching for windows ################################");
    // Known while the run waits for it: its windows are raised last.
    const DWORD launched = launchedProcess_ ? GetProcessId(launchedProcess_.get()) : 0;
    LauncherDesktop desktop(javaHome, launched, *this, window_);
    return search::Search(desktop.Windows(), verbose, desktop, memory, splashAfterASecond);
}

bool LauncherSystem::RuntimeRunning(const std::string& javaHome) noexcept {
    return RuntimeProcesses(javaHome).AnyProcessRuns();
}
bool LauncherSystem::TakeClaim() noexcept { return launchClaim_.Take(); }
void LauncherSystem::ReleaseClaim() noexcept { launchClaim_.Release(); }

run::LaunchOutcome LauncherSystem::Launch(const std::string& program, const std::string& params,
                                          const std::string& folder) {
    ShellLaunchResult result = ShellLaunch(program, params, folder, SW_SHOWNORMAL);
    // The file waited for the launch.
    diagnosis_.Open();
    run::LaunchOutcome outcome;
    outcome.accepted = result.accepted;
    if (!outcome.accepted) outcome.failureText = LaunchFailureText(result.code);
    // Only the newest launch is watched: it is the one the run waits for.
    else launchedProcess_ = std::move(result.process);
    return outcome;
}

bool LauncherSystem::LaunchedProcessEnded(std::uint32_t& exitCode) noexcept {
    // A launch the shell handed on without a process cannot be watched.
    if (!launchedProcess_ || WaitForSingleObject(launchedProcess_.get(), 0) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    // An ended process whose code cannot be read counts as ended well: nothing to tell.
    if (!GetExitCodeProcess(launchedProcess_.get(), &code)) code = 0;
    launchedProcess_.reset();
    exitCode = code;
    return true;
}
