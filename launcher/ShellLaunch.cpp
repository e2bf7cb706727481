#include "ShellLaunch.h"

#include "Application.h"

#include <shellapi.h>

HINSTANCE ShellLaunch(const std::string& program, const std::string& params, const std::string& folder,
                      int showCommand) {
    return ShellExecuteA(win::Application().MainWindow(), nullptr, program.c_str(), params.c_str(), folder.c_str(),
                         showCommand);
}
