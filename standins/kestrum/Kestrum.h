// The stand-in acknowledgement library's interface, for the stand-in application and tests.
#pragma once

extern "C" {
__declspec(dllimport) int __stdcall GetResponseState(void);
__declspec(dllimport) void __stdcall SetResponseState(int value);
}
