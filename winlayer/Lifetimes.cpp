#include "Lifetimes.h"

namespace win {

namespace {
LifetimeFaultHandler g_handler = nullptr;
} // namespace

LifetimeFaultHandler SetLifetimeFaultHandler(LifetimeFaultHandler handler) noexcept {
    const LifetimeFaultHandler previous = g_handler;
    g_handler = handler;
    return previous;
}

void LifetimeFault(const char* what) noexcept {
    if (g_handler) g_handler(what);
}

} // namespace win
