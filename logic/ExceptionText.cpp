#include "ExceptionText.h"

#include "PathText.h"

namespace texts {

std::string ApplicationTitleStem(const std::string& exePath) {
    std::string name = exePath.substr(FileNameStart(exePath));
    std::string::size_type dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string ExceptionDisplayText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace texts
