// The system a launcher's run works on, apart from its window: the runtime's
// registry key, the launch claim, the launch and the launched process, the
// artefacts, the desktop's windows, the wake-up and the diagnosis file. It reaches
// the screen only through LauncherScreen, while a window shows it (ShownOn), and
// the splash only through the display a search is handed.
#pragma once
#include <memory>
#include <string>

#include "Handles.h"
#include "LaunchClaim.h"
#include "LauncherLog.h"
#include "LauncherRun.h"
#include "LauncherScreen.h"
#include "WakeUpSender.h"

namespace launcher {

class LauncherSystem final : public run::System {
public:
    LauncherSystem() = default;
    ~LauncherSystem() override;
    LauncherSystem(const LauncherSystem&) = delete;
    LauncherSystem& operator=(const LauncherSystem&) = delete;

    // The screen the system shows on while this lives: the launcher window holds
    // one from its making to its end, so nothing of the system reaches a window
    // that has gone. One at a time.
    class ShownOn {
    public:
        ShownOn(LauncherSystem& system, LauncherScreen& screen);
        ~ShownOn();
        ShownOn(const ShownOn&) = delete;
        ShownOn& operator=(const ShownOn&) = delete;

    private:
        LauncherSystem& system_;
    };

    // Without a screen there is no endpoint: nothing is sent.
    // Failures: those of WakeUpSender::Send.
    void SendWakeUp() override;

    // Failures: OpenRuntimeKey's key raises ERegistryException for a value of
    // another type; WriteArtefacts logs what it could not write or make and goes
    // on (the application is launched already), and raises for a desktop value of
    // another type; Launch returns the shell's refusal as text; Search raises only
    // what a wake-up raises.
    std::unique_ptr<run::RuntimeKey> OpenRuntimeKey() override;
    std::string LauncherDirectory() override;
    bool MarkerFileExists() noexcept override;
    void RecordLine(const std::string& line) noexcept override { log_.Record(line); }
    void EndLine(const std::string& line) noexcept override;
    void OpenDiagnosisFile() noexcept override { log_.File().Open(); }
    search::Outcome Search(const std::string& javaHome, bool verbose, run::Display* splashDue,
                           const search::Memory& memory) override;
    bool RuntimeRunning(const std::string& javaHome) noexcept override;
    bool TakeClaim() noexcept override { return launchClaim_.Take(); }
    void ReleaseClaim() noexcept override { launchClaim_.Release(); }
    void WriteArtefacts(const std::string& javaHome, const std::string& folder) override;
    run::LaunchOutcome Launch(const std::string& program, const std::string& params,
                              const std::string& folder) override;
    bool LaunchedProcessEnded(std::uint32_t& exitCode) noexcept override;

private:
    // Declared first: it records from the first line to the last.
    LauncherLog log_;
    LauncherScreen* screen_ = nullptr;
    LaunchClaim launchClaim_;
    // The process of the last accepted launch, while the run waits for it.
    win::Handle launchedProcess_;
    WakeUpSender wakeUp_{log_};
};

} // namespace launcher
