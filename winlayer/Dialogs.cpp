#include "Dialogs.h"

#include "Application.h"

#include <windows.h>

namespace win {

// Owner-less and task-modal: centred on the screen, and the launcher's windows
// stay disabled while the box is open.
void ShowMessage(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), Application().Title().c_str(), MB_OK | MB_TASKMODAL);
}

void MessageDlgWarning(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "Warning", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

} // namespace win
