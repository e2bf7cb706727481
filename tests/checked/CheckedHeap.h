// The checked build's heap: what it finds ends the process with this exit code and
// one "Error: <what> (checked heap...)" line on the standard error.
#pragma once

namespace checked {

constexpr int kExitHeapFault = 86;

} // namespace checked
