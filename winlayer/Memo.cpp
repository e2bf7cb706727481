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
    if (length > 0) {
        // The box is editable: what the user typed last may lack its line end.
        std::string all(static_cast<size_t>(length) + 1, '\0');
        const int read = GetWindowTextA(edit_, &all[0], length + 1);
        all.resize(static_cast<size_t>(read > 0 ? read : 0));
        if (all.size() < 2 || all.compare(all.size() - 2, 2, "\r\n") != 0) text = "\r\n" + text;
    }
    SendMessageA(edit_, EM_SETSEL, length, length);
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    if (OnAdd) OnAdd(line);
}

} // namespace vcl
