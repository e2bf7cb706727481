// Fixed texts of the start sequence. Only the launch mode word differs between builds.
#pragma once

#ifndef TESMIRO_LAUNCH_MODE
#error "TESMIRO_LAUNCH_MODE must name the launch mode word of this build"
#endif

namespace texts {

constexpr const char* kRuntimeKey14 = "\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4";
constexpr const char* kRuntimeKey13 = "\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.3";
constexpr const char* kClassPathAndMain = "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application";
constexpr const char* kLaunchParams =
    "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application " TESMIRO_LAUNCH_MODE;
constexpr const char* kConfigurationArguments =
    "-classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application  ShowSetup";
constexpr const char* kJavaw = "\\bin\\javaw.exe";
constexpr const char* kNoRuntimeMessage =
    "Error opening key to Java runtime\r!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!";
constexpr const char* kNoRuntimeLine =
    "Error opening key to Java runtime!! CANNOT FIND ANY INSTALLED JAVA RUNTIME !!";
constexpr const char* kMarkerFile = "abc.txt";
constexpr const char* kKeepOpenWarning = "I am not closing automatically because file \"abc.txt\" exists";

} // namespace texts
