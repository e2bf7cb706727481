// The stand-in application's message-only windows, through which tests drive it.
#pragma once

namespace standin {

constexpr const char* kControlClass = "TesmiroStandInControl"; // one per stand-in application
constexpr const char* kWindowHostClass = "TesmiroWindowHost";  // titled with its process id

} // namespace standin
