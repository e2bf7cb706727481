#include "PathText.h"

namespace texts {

std::string::size_type FileNameStart(const std::string& path) {
    const std::string::size_type last = path.find_last_of("\\/:");
    return last == std::string::npos ? 0 : last + 1;
}

} // namespace texts
