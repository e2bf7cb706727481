// The Java runtime's registry key, as the run reads it.
#pragma once
#include <memory>

#include "LauncherRun.h"

namespace launcher {

// Read-only and in the 32-bit view: a standard user may read the runtime keys, and
// both builds find the runtime where a 32-bit runtime registers. The newer key
// first. Null when neither opens.
// Failures: a value of another type raises ERegistryException when it is read.
std::unique_ptr<run::RuntimeKey> OpenRegistryRuntimeKey();

} // namespace launcher
