#include "ExceptionText.h"

#include <cctype>

namespace vcl {

std::string ApplicationTitleFromPath(const std::string& exePath) {
    std::string::size_type slash = exePath.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    std::string::size_type dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    for (std::string::size_type i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string ExceptionDisplayText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace vcl
