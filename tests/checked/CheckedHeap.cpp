// Linked into the checked programs only (never shipped): every operator new and
// delete goes through here. Each block has guard bytes before and after it, checked
// when it is freed (an overrun); a freed block is filled with a pattern that varies
// from block to block and kept in a quarantine for a while, and its pattern is
// checked when it leaves and at exit (a write after free). A read after free meets
// the pattern, which is no address a pointer can hold, and faults at once: the
// unhandled-fault filter below tells it. So does a registration left behind
// (win::LifetimeFault). Each ends the process with kExitHeapFault.
#include "CheckedHeap.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include <windows.h>

#include "Lifetimes.h"

namespace {

constexpr std::size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xAB;
constexpr unsigned kLive = 0x4C495645;  // "LIVE"
constexpr unsigned kFreed = 0x46524545; // "FREE"
// Long enough that a freed block outlives the rest of the handler that freed it,
// and the message loop's next turns.
constexpr std::size_t kQuarantineBlocks = 4096;
constexpr std::size_t kQuarantineBytes = 16 * 1024 * 1024;

struct alignas(16) Header {
    std::size_t size;
    unsigned state;
    // Where the freed block's pattern starts.
    unsigned char seed;
};
static_assert(sizeof(Header) == 16, "the user's block stays aligned");

unsigned char* UserOf(Header* h) { return reinterpret_cast<unsigned char*>(h + 1) + kGuard; }
Header* HeaderOf(void* user) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(user) - kGuard) - 1; }

SRWLOCK g_lock = SRWLOCK_INIT;
Header* g_quarantine[kQuarantineBlocks];
std::size_t g_oldest = 0, g_count = 0, g_bytes = 0;
unsigned g_frees = 0;
bool g_ended = false;

// size: the block's, when the fault is a block's.
[[noreturn]] void Fault(const char* what, std::size_t size = 0) {
    char line[256];
    const int n = size ? std::snprintf(line, sizeof line, "Error: %s of %lu bytes (checked heap)\r\n", what,
                                       static_cast<unsigned long>(size))
                       : std::snprintf(line, sizeof line, "Error: %s (checked build)\r\n", what);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, n > 0 ? static_cast<DWORD>(n) : 0, &written, nullptr);
    OutputDebugStringA(line);
    // Nothing more runs on a heap found broken: no destructor, no handler.
    TerminateProcess(GetCurrentProcess(), checked::kExitHeapFault);
    for (;;) Sleep(INFINITE);
}

bool AllAre(const unsigned char* p, std::size_t n, unsigned char byte) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != byte) return false;
    return true;
}

// Every byte 0xF0 to 0xFF, so that a pointer read from it lies outside user space,
// and no two neighbouring words alike, so that a stale begin and end never meet.
unsigned char PatternAt(const Header* h, std::size_t i) { return static_cast<unsigned char>(0xF0 | ((h->seed + i) & 0x0F)); }
void FillPattern(Header* h) {
    unsigned char* user = UserOf(h);
    for (std::size_t i = 0; i < h->size; ++i) user[i] = PatternAt(h, i);
}
bool PatternKept(Header* h) {
    const unsigned char* user = UserOf(h);
    for (std::size_t i = 0; i < h->size; ++i)
        if (user[i] != PatternAt(h, i)) return false;
    return true;
}

void CheckGuards(Header* h) {
    const unsigned char* user = UserOf(h);
    if (!AllAre(user - kGuard, kGuard, kGuardByte)) Fault("a write before a block", h->size);
    if (!AllAre(user + h->size, kGuard, kGuardByte)) Fault("a write past a block", h->size);
}

void Release(Header* h) {
    if (!PatternKept(h)) Fault("a write into a freed block", h->size);
    CheckGuards(h);
    HeapFree(GetProcessHeap(), 0, h);
}

void* Allocate(std::size_t size) noexcept {
    if (size == 0) size = 1;
    if (size > static_cast<std::size_t>(-1) - sizeof(Header) - 2 * kGuard) return nullptr;
    auto* h = static_cast<Header*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Header) + 2 * kGuard + size));
    if (!h) return nullptr;
    h->size = size;
    h->state = kLive;
    h->seed = 0;
    unsigned char* user = UserOf(h);
    std::memset(user - kGuard, kGuardByte, kGuard);
    std::memset(user + size, kGuardByte, kGuard);
    // Not zero: code that reads what it never wrote sees something unlike a result.
    std::memset(user, 0xCD, size);
    return user;
}

void Free(void* user) noexcept {
    if (!user) return;
    AcquireSRWLockExclusive(&g_lock);
    Header* h = HeaderOf(user);
    if (h->state == kFreed) Fault("a second free of a block", h->size);
    if (h->state != kLive) Fault("a free of what is no block of the heap, or a block whose header was overwritten");
    CheckGuards(h);
    h->state = kFreed;
    h->seed = static_cast<unsigned char>(++g_frees);
    FillPattern(h);
    if (g_ended) {
        HeapFree(GetProcessHeap(), 0, h);
    } else {
        while (g_count == kQuarantineBlocks || (g_count > 0 && g_bytes + h->size > kQuarantineBytes)) {
            Header* oldest = g_quarantine[g_oldest];
            g_oldest = (g_oldest + 1) % kQuarantineBlocks;
            --g_count;
            g_bytes -= oldest->size;
            Release(oldest);
        }
        g_quarantine[(g_oldest + g_count) % kQuarantineBlocks] = h;
        ++g_count;
        g_bytes += h->size;
    }
    ReleaseSRWLockExclusive(&g_lock);
}

LONG WINAPI FaultFilter(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code == EXCEPTION_ACCESS_VIOLATION) Fault("an access violation, as a read of freed memory meets its pattern");
    char what[64];
    std::snprintf(what, sizeof what, "an unhandled exception 0x%08lX", static_cast<unsigned long>(code));
    Fault(what);
}

[[noreturn]] void LifetimeFault(const char* what) { Fault(what); }

// Made before every other object of the program and so taken down after them all:
// the quarantine's last check sees every block freed on the way out.
struct Watch {
    Watch() {
        SetUnhandledExceptionFilter(FaultFilter);
        win::SetLifetimeFaultHandler(LifetimeFault);
    }
    ~Watch() {
        AcquireSRWLockExclusive(&g_lock);
        for (; g_count > 0; --g_count, g_oldest = (g_oldest + 1) % kQuarantineBlocks) Release(g_quarantine[g_oldest]);
        g_ended = true;
        ReleaseSRWLockExclusive(&g_lock);
    }
};
Watch g_watch __attribute__((init_priority(101)));

} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
