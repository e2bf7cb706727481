#include "ExceptionText.h"

namespace win {

std::string ApplicationTitleStem(const std::string& exePath) {
    std::string::size_type slash = exePath.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    std::string::size_type dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string ExceptionDisplayText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace win
