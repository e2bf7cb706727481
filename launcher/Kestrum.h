// The acknowledgement library, bound at load time.
#pragma once

extern "C" {
// 0: the application has not answered yet; any other value: it has.
__declspec(dllimport) int __stdcall GetResponseState(void);
}
