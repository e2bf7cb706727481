// Fixed texts of the start sequence. Only the launch mode word differs between
// the two programs; each defines it in its own small source.
#pragma once
#include <string>

namespace texts {

constexpr const char* kRuntimeKey14 = "\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4";
constexpr const char* kRuntimeKey13 = "\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.3";
constexpr const char* kClassPath = "-classpath LIB\\Zentrova.jar";
constexpr const char* kMainClass = "kardven.r3n.zentrova.application.Application";
constexpr const char* kSetupMode = "ShowSetup";
constexpr const char* kSystemMode = "ShowSetupSys";
// This program's launch mode word: kSetupMode or kSystemMode.
extern const char* const kLaunchMode;
constexpr const char* kJavaw = "\\bin\\javaw.exe";
constexpr const char* kJava = "\\bin\\java.exe";
// The runtime's two programs' file names, without "\bin\".
constexpr const char* kJavawFile = kJavaw + 5;
constexpr const char* kJavaFile = kJava + 5;
constexpr const char* kNoRuntimeMessage =
    "Error opening key to Java runtime\r!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!";
constexpr const char* kNoRuntimeLine =
    "Error opening key to Java runtime!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!";
constexpr const char* kEmptyJavaHome = "Application Not Started: JavaHome is empty";
constexpr const char* kMarkerFile = "abc.txt";
constexpr const char* kKeepOpenWarning = "I am not closing automatically because file \"abc.txt\" exists";
// The diagnosis file's end line when the launcher window could not be made.
constexpr const char* kWindowNotMadeEnd = "End: the launcher window could not be made, closed";

inline std::string ClassPathAndMain() { return std::string(kClassPath) + " " + kMainClass; }
// What the application is started with: class path, main class and this program's mode.
inline std::string LaunchParams() { return ClassPathAndMain() + " " + kLaunchMode; }
// The configuration shortcut's arguments (with two spaces before the mode word).
inline std::string ConfigurationArguments() { return ClassPathAndMain() + "  " + kSetupMode; }
// The start script's one line, with the console runtime.
inline std::string ScriptCommand(const std::string& javaHome) {
    return "\"" + javaHome + kJava + "\" " + ClassPathAndMain() + " " + kSetupMode;
}

} // namespace texts
