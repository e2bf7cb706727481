#include "Memo.h"

namespace win {

TMemo::TMemo(HWND edit) : edit_(edit) {
    // The log may outgrow the control's default 30,000 characters.
    SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
}

void TMemo::Clear() { SetWindowTextA(edit_, ""); }

void TMemo::Add(const std::string& line) {
    int length = GetWindowTextLengthA(edit_);
    std::string text = line + "\r\n";
    // The box is editable: what the user typed last may lack its line end. Text
    // that ends with one leaves an empty last line (wrapped lines included).
    const LRESULT lastLine = SendMessageA(edit_, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastStart = SendMessageA(edit_, EM_LINEINDEX, static_cast<WPARAM>(lastLine), 0);
    if (length > 0 && SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) > 0)
        text = "\r\n" + text;
    SendMessageA(edit_, EM_SETSEL, length, length);
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace win
