// Modal message boxes: the plain message box and the warning dialog.
// Failures: a box the system cannot show is not reported; nothing waits on an answer.
#pragma once
#include <windows.h>

#include <string>

namespace win {

// Text, one OK button, no icon, the application's title as caption.
void ShowMessage(const std::string& text);

// A warning dialog: caption "Warning", the exclamation-mark icon, one OK button
// that is both default and cancel button; centred on the screen.
void MessageDlgWarning(const std::string& text);

// A system message box ("#32770"): this program's or another's.
bool IsMessageBox(HWND hwnd);

// How often an open box, and a splash over boxes, look whether a window lies over
// a box: under Wine the display's own stacking lifts a window without a message.
constexpr UINT kBoxLookMs = 200;

} // namespace win
