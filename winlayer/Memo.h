// The multi-line text box that shows the launcher log: a standard EDIT control,
// so that tools and screen readers can read it.
#pragma once
#include <string>

#include <windows.h>

namespace win {

class TMemo {
public:
    explicit TMemo(HWND edit);
    HWND Handle() const { return edit_; }
    void Clear();
    // Appends one whole line at the end, on a line of its own even after text
    // the user typed without a line end.
    // Failures: none reported; a control that refuses text loses the line.
    void Add(const std::string& line);

private:
    HWND edit_;
};

} // namespace win
