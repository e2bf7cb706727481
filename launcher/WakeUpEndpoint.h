// Where the wake-up datagrams go and where they leave from: both ends on this machine.
#pragma once

namespace launcher::endpoint {

constexpr const char* kHost = "127.0.0.1";
constexpr int kApplicationPort = 61000; // the application listens here
constexpr int kLauncherPort = 61001;    // the launcher's own endpoint

} // namespace launcher::endpoint
