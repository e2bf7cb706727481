// What a launch leaves behind for later manual starts: the two shortcuts, in the
// launcher's folder and on the desktop, and the start script.
#include "LauncherSystem.h"

#include "LaunchTexts.h"
#include "LauncherWindow.h"
#include "Shortcut.h"
#include "StartScript.h"

void LauncherSystem::NotSaved(const char* link, const win::Exception& e) {
    // The application has been launched already: a shortcut the shell cannot make
    // is told like one it cannot save, and the rest goes on.
    std::string text = link;
    window_.Log(text.append(" not saved: ").append(e.what()));
    ErrorLogged(e, std::string("saving ").append(link).append(", "));
}

void LauncherSystem::WriteArtefacts(const std::string& javaHome, const std::string& folder) {
    const std::string javaw = javaHome + texts::kJavaw;
    const std::string icon = folder + "Icon.ico";
    auto save = [&](const char* link, const std::string& arguments) {
        try {
            for (const std::string& line : SaveShortcut({link, javaw, arguments, folder, SW_SHOWNORMAL, icon, 0}))
                window_.Log(line);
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
        window_.Log(std::string("tesmiro.bat not written: ") + e.what());
        ErrorLogged(e, "writing tesmiro.bat, ");
    }
}
