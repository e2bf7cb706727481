// Lifetimes that went wrong at run time: something registered twice, or left
// registered by an owner that went first. The shipped programs go on (the owner
// knows what is gone, so nothing is touched after its end); the checked build and
// the unit tests set a handler that makes each one a failure.
#pragma once

namespace win {

using LifetimeFaultHandler = void (*)(const char* what);

// Returns the handler it replaces; null: faults are ignored.
LifetimeFaultHandler SetLifetimeFaultHandler(LifetimeFaultHandler handler) noexcept;
void LifetimeFault(const char* what) noexcept;

} // namespace win
