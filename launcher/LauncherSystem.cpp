#include "LauncherSystem.h"

#include "LaunchFailure.h"
#include "LauncherArtefacts.h"
#include "LauncherDesktop.h"
#include "LauncherFiles.h"
#include "Lifetimes.h"
#include "RegistryRuntimeKey.h"
#include "RuntimeProcesses.h"
#include "ShellLaunch.h"

namespace launcher {

LauncherSystem::~LauncherSystem() {
    if (screen_) win::LifetimeFault("a screen outlived its system");
}

LauncherSystem::ShownOn::ShownOn(LauncherSystem& system, LauncherScreen& screen) : system_(system) {
    if (system.screen_) win::LifetimeFault("a system shown on two screens");
    system.screen_ = &screen;
    system.log_.ShowOn(&screen);
}
LauncherSystem::ShownOn::~ShownOn() {
    system_.screen_ = nullptr;
    system_.log_.ShowOn(nullptr);
}

void LauncherSystem::SendWakeUp() {
    if (screen_) wakeUp_.Send(*screen_);
}

std::unique_ptr<run::RuntimeKey> LauncherSystem::OpenRuntimeKey() { return OpenRegistryRuntimeKey(); }

std::string LauncherSystem::LauncherDirectory() { return launcher::LauncherDirectory(); }
bool LauncherSystem::MarkerFileExists() noexcept { return launcher::MarkerFileExists(); }

void LauncherSystem::EndLine(const std::string& line) noexcept {
    log_.Record(line);
    log_.File().Open();
}

search::Outcome LauncherSystem::Search(const std::string& javaHome, bool verbose, run::Display* splashDue,
                                       const search::Memory& memory) {
    // The run searches from its window's handlers: a window is there to show on.
    if (!screen_) return {};
    // The pauses retrieve messages; the launcher's own handlers wait for the end.
    const win::TForm::HandlerHold hold = screen_->HoldInput();
    if (verbose) log_.Line("################################ Searching for windows ################################");
    // Known while the run waits for it: its windows are raised last.
    const DWORD launched = launchedProcess_ ? GetProcessId(launchedProcess_.get()) : 0;
    LauncherDesktop desktop(javaHome, launched, {wakeUp_, log_, *screen_, splashDue});
    return search::Search(desktop.Windows(), verbose, desktop, memory, splashDue != nullptr);
}

bool LauncherSystem::RuntimeRunning(const std::string& javaHome) noexcept {
    return RuntimeProcesses(javaHome).AnyProcessRuns();
}

void LauncherSystem::WriteArtefacts(const std::string& javaHome, const std::string& folder) {
    WriteLauncherArtefacts(log_, javaHome, folder);
}

run::LaunchOutcome LauncherSystem::Launch(const std::string& program, const std::string& params,
                                          const std::string& folder) {
    ShellLaunchResult result = ShellLaunch(program, params, folder, SW_SHOWNORMAL);
    // The file waited for the launch.
    log_.File().Open();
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

} // namespace launcher
