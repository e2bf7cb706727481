// The claim a launcher holds on the application's start, shared by both programs
// in one user session: while a live launcher holds it, no other launches.
#pragma once
#include "Handles.h"

namespace launcher {

class LaunchClaim {
public:
    LaunchClaim() = default;
    ~LaunchClaim() { Release(); }
    LaunchClaim(const LaunchClaim&) = delete;
    LaunchClaim& operator=(const LaunchClaim&) = delete;

    // True when this process holds the claim now: taken here in one atomic step,
    // held already, or left behind by a launcher that ended without letting go.
    // Failures: a claim the system cannot make counts as taken (nothing can be
    // coordinated then, and launching beats never launching), except one that
    // exists but may not be opened: its holder runs with other rights and holds it.
    bool Take();
    // Lets go of a claim this process holds; nothing when it holds none.
    void Release();

    // Session-local: each user session starts its own application.
    static constexpr const char* kName = "Local\\Tesmiro.ApplicationStart";

private:
    win::Handle mutex_;
    bool held_ = false;
};

} // namespace launcher
