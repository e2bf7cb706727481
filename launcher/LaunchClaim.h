// The claim a launcher holds on the application's start, shared by both programs
// in one user session: while a live launcher holds it, no other launches.
#pragma once
#include "Handles.h"

class LaunchClaim {
public:
    LaunchClaim() = default;
    ~LaunchClaim();
    LaunchClaim(const LaunchClaim&) = delete;
    LaunchClaim& operator=(const LaunchClaim&) = delete;

    // True when this process holds the claim now: taken here in one atomic step,
    // held already, or left behind by a launcher that ended without letting go.
    // Failures: a claim object the system cannot make counts as taken: nothing can
    // be coordinated then, and launching as before beats never launching.
    bool Take();

private:
    win::Handle mutex_;
    bool held_ = false;
};
