#include "Dialogs.h"

#include "Application.h"

#include <windows.h>

namespace win {

// Centred and modal, above the splash (TApplication::ShowBox).
void ShowMessage(const std::string& text) { Application().ShowBox(text, Application().Title(), 0); }

void MessageDlgWarning(const std::string& text) { Application().ShowBox(text, "Warning", MB_ICONWARNING); }

bool IsMessageBox(HWND hwnd) {
    char className[8] = "";
    return GetClassNameA(hwnd, className, sizeof className) && lstrcmpA(className, "#32770") == 0;
}

} // namespace win
