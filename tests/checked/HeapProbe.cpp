// tesmiro-heap-probe <fault>: makes one fault for the checked heap to find, then
// ends normally (exit code 0) if nothing found it. "none" makes no fault.
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "Form.h"

namespace {

class ProbeForm : public win::TForm {
public:
    ProbeForm() { CreateHandle({"TesmiroHeapProbe", "heap probe", WS_POPUP, 0, 0, 0, 10, 10, 0}); }
};

// Through volatile: the compiler may neither drop a store to a block about to be
// freed nor know that a pointer names a freed block.
template <typename T>
T* Opaque(T* p) {
    T* volatile kept = p;
    return kept;
}
void Store(char* at) { *static_cast<volatile char*>(at) = 'x'; }

// Ends as a program ended from outside does (the session's end): the heap's checks
// at exit never run, so an overrun must be found when its block is freed.
void EndAtOnce() { TerminateProcess(GetCurrentProcess(), 0); }

} // namespace

int main(int argc, char** argv) {
    const std::string fault = argc > 1 ? argv[1] : "none";
    if (fault == "past") {
        char* block = Opaque(new char[10]);
        Store(block + 10);
        delete[] block;
        EndAtOnce();
    } else if (fault == "before") {
        char* block = Opaque(new char[10]);
        Store(block - 1);
        delete[] block;
        EndAtOnce();
    } else if (fault == "write-after-free") {
        int* block = Opaque(new int(1));
        delete block;
        *static_cast<volatile int*>(Opaque(block)) = 2;
    } else if (fault == "read-after-free") {
        // A freed list read through: its first entry's address is the pattern.
        auto* list = Opaque(new std::vector<std::string*>{new std::string("entry")});
        delete list;
        return static_cast<int>(Opaque(list)->front()->size());
    } else if (fault == "twice") {
        int* block = Opaque(new int(1));
        delete block;
        delete Opaque(block);
    } else if (fault == "left-behind") {
        auto form = std::make_unique<ProbeForm>();
        const auto handler = form->OnMessage(WM_APP + 1, [](WPARAM, LPARAM) {});
        form.reset();
    } else if (fault != "none") {
        return 2;
    }
    return 0;
}
