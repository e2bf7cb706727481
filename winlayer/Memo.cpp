#include "Memo.h"

namespace vcl {

TMemo::TMemo(HWND edit) : edit_(edit) {
    // The log may outgrow the control's default 30,000 characters.
    SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
}

void TMemo::Clear() { SetWindowTextA(edit_, ""); }

void TMemo::Add(const std::string& line) {
    int length = GetWindowTextLengthA(edit_);
    std::string text = line + "\r\n";
    SendMessageA(edit_, EM_SETSEL, length, length);
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace vcl
