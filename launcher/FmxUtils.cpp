#include "FmxUtils.h"

#include "Application.h"

#include <shellapi.h>

HINSTANCE ExecuteFile(const std::string& FileName, const std::string& Params, const std::string& DefaultDir,
                      int ShowCmd) {
    return ShellExecuteA(vcl::Application().MainWindow(), nullptr, FileName.c_str(), Params.c_str(),
                         DefaultDir.c_str(), ShowCmd);
}
