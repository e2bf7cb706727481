// The start sequence: the runtime from the registry, a search for a running
// application, then the artefacts and the launch.
#include "LauncherWindow.h"

#include "Dialogs.h"
#include "Errors.h"
#include "LaunchFailure.h"
#include "LaunchTexts.h"
#include "LauncherFiles.h"
#include "Registry.h"
#include "ShellLaunch.h"
#include "Shortcut.h"
#include "StartScript.h"

void LauncherWindow::Start() {
    appFound_ = false;
    nothingLaunched_ = false;
    log_->Clear();
    bool runtimeMissingShown = false;
    {
        // Read-only and in the 32-bit view: a standard user may read the runtime
        // keys, and both builds find the runtime where a 32-bit runtime registers.
        win::TRegistry registry(KEY_READ | KEY_WOW64_32KEY);
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (registry.OpenKey(texts::kRuntimeKey14, false) || registry.OpenKey(texts::kRuntimeKey13, false)) {
            for (const std::string& name : registry.GetValueNames())
                log_->Add("Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" +
                          registry.ReadString(name) + "\"");
            javaHome_ = registry.ReadString("JavaHome");
            log_->Add("JavaHome = \"" + javaHome_ + "\"");
        } else {
            SetWindowState(win::TWindowState::wsNormal);
            win::ShowMessage(texts::kNoRuntimeMessage);
            log_->Add(texts::kNoRuntimeLine);
            runtimeMissingShown = true;
        }
    }

    Search(false, true);
    if (appFound_) {
        log_->Add("Application Found");
        return;
    }

    const std::string folder = LauncherDirectory();
    log_->Add("Application Path =" + folder);
    if (javaHome_.empty()) {
        // "\bin\javaw.exe" would start whatever sits at that path on the current drive.
        // The user has been told already when the runtime key itself is missing.
        if (runtimeMissingShown) log_->Add(texts::kEmptyJavaHome);
        else ReportNotStarted(texts::kEmptyJavaHome);
        nothingLaunched_ = true;
        return;
    }
    // Started twice while the application comes up (a double click on a slow
    // machine), the second launcher waits for the first one's application.
    if (!launchClaim_.Take()) {
        log_->Add("Application Starting: another launcher has started it");
        return;
    }
    log_->Add("ExecuteFile " + javaHome_ + texts::kJavaw + " " + texts::ClassPathAndMain() + "  (in " + folder + ")");
    WriteArtefacts(folder);
    const auto result =
        reinterpret_cast<INT_PTR>(ShellLaunch(javaHome_ + texts::kJavaw, texts::LaunchParams(), folder, SW_SHOWNORMAL));
    if (result <= 32) {
        ReportNotStarted(LaunchFailureText(static_cast<int>(result)));
        nothingLaunched_ = true;
    }
}

void LauncherWindow::WriteArtefacts(const std::string& folder) {
    const std::string javaw = javaHome_ + texts::kJavaw;
    const std::string icon = folder + "Icon.ico";
    auto save = [&](const char* link, const std::string& arguments) {
        for (const std::string& line : SaveShortcut({link, javaw, arguments, folder, SW_SHOWNORMAL, icon, 0}))
            log_->Add(line);
    };
    save("Configuration.lnk", texts::ConfigurationArguments());
    save("Zentrova.lnk", texts::ClassPathAndMain());
    try {
        WriteStartScript(texts::ScriptCommand(javaHome_));
    } catch (const win::EInOutError& e) {
        // Standard users may not write beside an installed launcher: the script is
        // a convenience, the launch is what they came for.
        log_->Add(std::string("tesmiro.bat not written: ") + e.what());
    }
}

void LauncherWindow::ReportNotStarted(const std::string& text) {
    // Like the missing-runtime box: a minimised launcher comes back first.
    SetWindowState(win::TWindowState::wsNormal);
    win::ShowMessage(text);
    log_->Add(text);
}
