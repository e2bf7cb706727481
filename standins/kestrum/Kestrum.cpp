// Stand-in for the acknowledgement library. Its answer lives in a named shared
// memory block, so the stand-in application (and tests) set what every launcher reads.
#include <windows.h>

namespace {
HANDLE g_mapping = nullptr;
volatile LONG* g_state = nullptr;
volatile LONG g_fallback = 0;

volatile LONG* State() { return g_state ? g_state : &g_fallback; }
} // namespace

extern "C" {

__declspec(dllexport) int __stdcall GetResponseState(void) { return InterlockedCompareExchange(State(), 0, 0); }

__declspec(dllexport) void __stdcall SetResponseState(int value) { InterlockedExchange(State(), value); }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                       "TesmiroStandIn.ResponseState");
        if (g_mapping)
            g_state = static_cast<volatile LONG*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)));
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_state) UnmapViewOfFile(const_cast<LONG*>(g_state));
        if (g_mapping) CloseHandle(g_mapping);
    }
    return TRUE;
}
}
