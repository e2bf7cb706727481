#include "LauncherArtefacts.h"

#include "LaunchTexts.h"
#include "Shortcut.h"
#include "StartScript.h"

namespace launcher {

namespace {

void NotSaved(LauncherLog& log, const char* link, const win::Exception& e) {
    // The application has been launched already: a shortcut the shell cannot make
    // is told like one it cannot save, and the rest goes on.
    std::string text = link;
    log.Line(text.append(" not saved: ").append(e.what()));
    log.Error(e, std::string("saving ") + link);
}

} // namespace

void WriteLauncherArtefacts(LauncherLog& log, const std::string& javaHome, const std::string& folder) {
    const std::string javaw = javaHome + texts::kJavaw;
    const std::string icon = folder + "Icon.ico";
    auto save = [&](const char* link, const std::string& arguments) {
        try {
            for (const std::string& line : artefacts::SaveShortcut({link, javaw, arguments, folder, SW_SHOWNORMAL, icon, 0}))
                log.Line(line);
        } catch (const win::EOleSysError& e) {
            NotSaved(log, link, e);
        } catch (const win::EIntfCastError& e) {
            NotSaved(log, link, e);
        }
    };
    save("Configuration.lnk", texts::ConfigurationArguments());
    save("Zentrova.lnk", texts::ClassPathAndMain());
    try {
        artefacts::WriteStartScript(texts::ScriptCommand(javaHome));
    } catch (const win::EInOutError& e) {
        // Standard users may not write beside an installed launcher: the script is
        // a convenience, the launch is what they came for.
        log.Line(std::string("tesmiro.bat not written: ") + e.what());
        log.Error(e, "writing tesmiro.bat");
    }
}

} // namespace launcher
