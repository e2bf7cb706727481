// Paths as text: where a path's file name starts.
#pragma once
#include <string>

namespace texts {

// The position after the path's last backslash, slash or drive colon; 0 for a bare name.
std::string::size_type FileNameStart(const std::string& path);

} // namespace texts
