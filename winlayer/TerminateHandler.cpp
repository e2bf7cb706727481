// A GUI program has no console for the library's verbose terminate message, and
// that handler brings the whole symbol demangler with it. Every exception ends
// at the application's display point; anything that still escapes ends the
// process the way std::abort does.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx
