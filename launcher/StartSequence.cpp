// The start sequence's system side: the runtime's registry key, the claim, the
// artefacts, the launch and the launched process.
#include "LauncherWindow.h"

#include "Errors.h"
#include "LaunchFailure.h"
#include "LaunchTexts.h"
#include "RuntimeProcesses.h"
#include "Registry.h"
#include "ShellLaunch.h"
#include "Shortcut.h"
#include "StartScript.h"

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

} // namespace

std::unique_ptr<run::RuntimeKey> LauncherWindow::OpenRuntimeKey() {
    auto key = std::make_unique<RegistryRuntimeKey>();
    if (!key->Open()) return nullptr;
    return key;
}

bool LauncherWindow::RuntimeRunning(const std::string& javaHome) { return RuntimeProcesses(javaHome).AnyProcessRuns(); }
bool LauncherWindow::TakeClaim() { return launchClaim_.Take(); }
void LauncherWindow::ReleaseClaim() { launchClaim_.Release(); }

void LauncherWindow::NotSaved(const char* link, const win::Exception& e) {
    // The application has been launched already: a shortcut the shell cannot make
    // is told like one it cannot save, and the rest goes on.
    Log(std::string(link) + " not saved: " + e.what());
    diagnosis_.Line(std::string("Error: ") + e.what() + " (saving " + link + ", " + e.Place() + ")");
}

void LauncherWindow::WriteArtefacts(const std::string& javaHome, const std::string& folder) {
    const std::string javaw = javaHome + texts::kJavaw;
    const std::string icon = folder + "Icon.ico";
    auto save = [&](const char* link, const std::string& arguments) {
        try {
            for (const std::string& line : SaveShortcut({link, javaw, arguments, folder, SW_SHOWNORMAL, icon, 0}))
                Log(line);
        } catch (const win::EOleSysError& e) {
            NotSaved(link, e);
        } catch (const win::EIntfCastError& e) {
            NotSaved(link, e);
        }
    };
    save("Configuration.lnk", texts::ConfigurationArguments());
    save("Zentrova.lnk", texts::ClassPathAndMain());
    try {
        WriteStartScript(texts::ScriptCommand(javaHome));
    } catch (const win::EInOutError& e) {
        // Standard users may not write beside an installed launcher: the script is
        // a convenience, the launch is what they came for.
        Log(std::string("tesmiro.bat not written: ") + e.what());
    }
}

run::LaunchOutcome LauncherWindow::Launch(const std::string& program, const std::string& params,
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

bool LauncherWindow::LaunchedProcessEnded(std::uint32_t& exitCode) {
    // A launch the shell handed on without a process cannot be watched.
    if (!launchedProcess_ || WaitForSingleObject(launchedProcess_.get(), 0) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    // An ended process whose code cannot be read counts as ended well: nothing to tell.
    if (!GetExitCodeProcess(launchedProcess_.get(), &code)) code = 0;
    launchedProcess_.reset();
    exitCode = code;
    return true;
}
