// The multi-line text box that shows the launcher log: a standard EDIT control,
// so that tools and screen readers can read it.
#pragma once
#include <functional>
#include <string>

#include <windows.h>

namespace vcl {

class TMemo {
public:
    explicit TMemo(HWND edit);
    HWND Handle() const { return edit_; }
    void Clear();
    // Appends one whole line at the end, on a line of its own even after text
    // the user typed without a line end.
    void Add(const std::string& line);

    // Told of every line added, as it is added.
    std::function<void(const std::string&)> OnAdd;

private:
    HWND edit_;
};

} // namespace vcl
