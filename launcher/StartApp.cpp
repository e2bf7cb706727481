// The start sequence: runtime lookup, the search for a running instance, and the launch.
#include "Unit1.h"

#include "Dialogs.h"
#include "Errors.h"
#include "FmxUtils.h"
#include "Globals.h"
#include "LaunchFailure.h"
#include "LaunchTexts.h"
#include "Registry.h"

void TForm1::StartApp() {
    AppFound = false;
    nothingLaunched_ = false;
    Memo1->Clear();
    bool runtimeMissingShown = false;
    {
        // Read-only and in the 32-bit view: a standard user may read the runtime
        // keys, and both builds find the runtime where a 32-bit runtime registers.
        vcl::TRegistry Registry(KEY_READ | KEY_WOW64_32KEY);
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (Registry.OpenKey(texts::kRuntimeKey14, false) || Registry.OpenKey(texts::kRuntimeKey13, false)) {
            for (const std::string& name : Registry.GetValueNames())
                Memo1->Add("Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" +
                           Registry.ReadString(name) + "\"");
            JavaHome = Registry.ReadString("JavaHome");
            Memo1->Add("JavaHome = \"" + JavaHome + "\"");
        } else {
            SetWindowState(vcl::TWindowState::wsNormal);
            vcl::ShowMessage(texts::kNoRuntimeMessage);
            Memo1->Add(texts::kNoRuntimeLine);
            runtimeMissingShown = true;
        }
    }

    Search(false, true);
    if (AppFound) {
        Memo1->Add("Application Found");
        return;
    }

    const std::string D = LauncherDirectory();
    Memo1->Add("Application Path =" + D);
    if (JavaHome.empty()) {
        // "\bin\javaw.exe" would start whatever sits at that path on the current drive.
        // The user has been told already when the runtime key itself is missing.
        if (runtimeMissingShown) Memo1->Add(texts::kEmptyJavaHome);
        else ReportNotStarted(texts::kEmptyJavaHome);
        nothingLaunched_ = true;
        return;
    }
    // Started twice while the application comes up (a double click on a slow
    // machine), the second launcher waits for the first one's application.
    if (!launchClaim_.Take()) {
        Memo1->Add("Application Starting: another launcher has started it");
        return;
    }
    Memo1->Add("ExecuteFile " + JavaHome + texts::kJavaw + " " + texts::ClassPathAndMain() + "  (in " + D + ")");
    CreateShortCut("Configuration.lnk", JavaHome + texts::kJavaw, texts::ConfigurationArguments(), D, 1,
                   D + "Icon.ico", 0);
    CreateShortCut("Zentrova.lnk", JavaHome + texts::kJavaw, texts::ClassPathAndMain(), D, 1, D + "Icon.ico", 0);
    try {
        CreateBatchFile(texts::ScriptCommand(JavaHome));
    } catch (const vcl::EInOutError& e) {
        // Standard users may not write beside an installed launcher: the script is
        // a convenience, the launch is what they came for.
        Memo1->Add(std::string("tesmiro.bat not written: ") + e.what());
    }
    const auto result = reinterpret_cast<INT_PTR>(ExecuteFile(JavaHome + texts::kJavaw, texts::LaunchParams(), D, 1));
    if (result <= 32) {
        ReportNotStarted(LaunchFailureText(static_cast<int>(result)));
        nothingLaunched_ = true;
    }
}

void TForm1::ReportNotStarted(const std::string& text) {
    // Like the missing-runtime box: a minimised launcher comes back first.
    SetWindowState(vcl::TWindowState::wsNormal);
    vcl::ShowMessage(text);
    Memo1->Add(text);
}
