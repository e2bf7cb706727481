// The system a launcher's run works on, apart from its window: the runtime's
// registry key, the launch claim, the launch and the launched process, the
// artefacts, the desktop's windows, the wake-up endpoint and the diagnosis file.
// The launcher window (its display) owns it and is where the endpoint's notices
// arrive and what a search logs to, shows and holds during its pauses.
#pragma once
#include <memory>
#include <string>

#include "Application.h"
#include "DiagnosisFile.h"
#include "Errors.h"
#include "Handles.h"
#include "LaunchClaim.h"
#include "LauncherRun.h"
#include "UdpEndpoint.h"

class LauncherWindow;

class LauncherSystem final : public run::System, private win::ErrorObserver {
public:
    explicit LauncherSystem(LauncherWindow& window);
    ~LauncherSystem() override;
    LauncherSystem(const LauncherSystem&) = delete;
    LauncherSystem& operator=(const LauncherSystem&) = delete;

    DiagnosisFile& Diagnosis() { return diagnosis_; }

    // "Send", and every wake-up of a hand-over.
    // Failures: a socket that cannot be opened raises UDPSockError, shown by the
    // default display. A datagram that cannot leave is not reported: it is lost
    // like one nobody receives, and the polls find out.
    void SendWakeUp() override;

    // Failures: OpenRuntimeKey's key raises ERegistryException for a value of
    // another type; WriteArtefacts logs what it could not write or make and goes
    // on (the application is launched already), and raises for a desktop value of
    // another type; Launch returns the shell's refusal as text; Search raises only
    // what a wake-up raises.
    std::unique_ptr<run::RuntimeKey> OpenRuntimeKey() override;
    std::string LauncherDirectory() override;
    bool MarkerFileExists() noexcept override;
    void EndLine(const std::string& line) noexcept override;
    search::Outcome Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                           const search::Memory& memory) override;
    bool RuntimeRunning(const std::string& javaHome) noexcept override;
    bool TakeClaim() noexcept override;
    void ReleaseClaim() noexcept override;
    void WriteArtefacts(const std::string& javaHome, const std::string& folder) override;
    run::LaunchOutcome Launch(const std::string& program, const std::string& params,
                              const std::string& folder) override;
    bool LaunchedProcessEnded(std::uint32_t& exitCode) noexcept override;

    // Every error reaches the diagnosis file here, shown in a box or only logged:
    // "Error: <text> (<place>)", the place with what was being done before it.
    void ErrorLogged(const std::string& text, const std::string& place);
    void ErrorLogged(const win::Exception& e, const std::string& doing) { ErrorLogged(e.what(), doing + e.Place()); }

private:
    // Every error the default display shows is kept in the diagnosis file too.
    void ErrorShown(const std::string& text, const std::string& place) override { ErrorLogged(text, place); }
    void NotSaved(const char* link, const win::Exception& e);

    LauncherWindow& window_;
    // Declared first: it records from the first line to the last.
    DiagnosisFile diagnosis_;
    LaunchClaim launchClaim_;
    // The process of the last accepted launch, while the run waits for it.
    win::Handle launchedProcess_;
    // Made with the first wake-up: a launch sends none.
    std::unique_ptr<win::UdpEndpoint> wakeUpEndpoint_;
};
