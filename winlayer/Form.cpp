#include "Form.h"

#include "Application.h"
#include "Dpi.h"
#include "Errors.h"
#include "Lifetimes.h"
#include "Timer.h"

namespace win {

namespace {
// Private to the forms' own class: delivers the oldest kept message.
constexpr UINT kDeliverKept = WM_USER + 1;
} // namespace

TForm::~TForm() {
    for (Registration* registration : registrations_) {
        registration->form_ = nullptr;
        LifetimeFault("a registration outlived its window");
    }
    if (hwnd_) SetWindowLongPtrA(hwnd_.get(), GWLP_USERDATA, 0);
}

// Built in place (returned as a prvalue): the form's entries name this very object.
TForm::Registration::Registration(TForm& form, TTimer& timer) : form_(&form), timer_(true), key_(timer.Id()) {
    Join([&] { return form.timers_.Set(key_, &timer, this); }, "a timer registered twice");
}
TForm::Registration::Registration(TForm& form, UINT message, std::function<void(WPARAM, LPARAM)> handler)
    : form_(&form), timer_(false), key_(message) {
    Join([&] { return form.messages_.Set(message, std::move(handler), this); }, "a message handler registered twice");
}
template <typename Set>
void TForm::Registration::Join(Set&& set, const char* twice) {
    form_->registrations_.push_back(this);
    bool first = false;
    try {
        first = set();
    } catch (...) {
        // Not registered: nothing may name it.
        form_->registrations_.pop_back();
        throw;
    }
    if (!first) LifetimeFault(twice);
}

TForm::Registration::~Registration() {
    if (!form_) return;
    if (timer_)
        form_->timers_.Remove(key_, this);
    else
        form_->messages_.Remove(static_cast<UINT>(key_), this);
    auto& all = form_->registrations_;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (*it == this) {
            all.erase(it);
            break;
        }
}

void RegisterWindowClass(const char* className, WNDPROC proc, UINT style, HICON icon, COLORREF background) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExA(instance, className, &wc)) return;
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background));
    wc.lpszClassName = className;
    if (!RegisterClassExA(&wc)) TESMIRO_RAISE(EWin32Error, "RegisterClassExA", GetLastError());
}

void TForm::CreateHandle(const FormDesign& d) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass(d.className, StaticWndProc, CS_DBLCLKS, LoadIconA(instance, "MAINICON"), d.background);

    RECT r{0, 0, Scale(d.clientWidth), Scale(d.clientHeight)};
    AdjustWindowRectEx(&r, d.style, FALSE, d.exStyle);
    HWND hwnd = CreateWindowExA(d.exStyle, d.className, d.title, d.style, Scale(d.left), Scale(d.top),
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, this);
    if (!hwnd) {
        hwnd_.release(); // the system has destroyed it already
        TESMIRO_RAISE(EWin32Error, "CreateWindowExA", GetLastError());
    }

    // "MS Sans Serif", 8 point: 11 pixels high at 96 dpi.
    font_.reset(CreateFontA(-Scale(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
}

HWND TForm::CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle, int left,
                        int top, int width, int height, int id) {
    HWND child = CreateWindowExA(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                 Scale(left), Scale(top), Scale(width), Scale(height), hwnd_.get(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
    if (!child) TESMIRO_RAISE(EWin32Error, "CreateWindowExA", GetLastError());
    if (font_) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return child;
}

// A later registration for the same control, timer or message replaces the earlier
// one; for a timer or a message that is a fault of its owners.
void TForm::OnClick(int id, std::function<void()> handler) { clicks_.Set(id, std::move(handler)); }
TForm::Registration TForm::RegisterTimer(TTimer& timer) { return Registration(*this, timer); }
TTimer* TForm::TimerWith(UINT_PTR id) const {
    TTimer* const* timer = timers_.Find(id);
    return timer ? *timer : nullptr;
}
TForm::Registration TForm::OnMessage(UINT message, std::function<void(WPARAM, LPARAM)> handler) {
    return Registration(*this, message, std::move(handler));
}

void TForm::Show() {
    if (!shownOnce_) {
        shownOnce_ = true;
        bool failed = false;
        Guarded([&] {
            try {
                DoShow();
            } catch (...) {
                failed = true;
                throw;
            }
        });
        // After an error in the show handler the window comes up as designed.
        if (failed) state_ = TWindowState::wsNormal;
    }
    // Closed meanwhile (a close request during the first start's box): the run has ended.
    if (closing_) return;
    bool made = false;
    Guarded([&] { made = MakeWindowForShow(); });
    // A program without its window has nothing to wait for.
    if (!made || !hwnd_) {
        WindowNotMade();
        return;
    }
    ShowWindow(hwnd_.get(), state_ == TWindowState::wsMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    UpdateWindow(hwnd_.get());
    Guarded([this] { Appeared(); });
}

void TForm::Close(int exitCode) {
    // A click or tick held during a search must not act after the end.
    closing_ = true;
    kept_.clear();
    if (Application().MainForm() == this) {
        Application().Terminate(exitCode);
        ShowWindow(hwnd_.get(), SW_HIDE);
    } else {
        ShowWindow(hwnd_.get(), SW_HIDE);
    }
}

void TForm::SetWindowState(TWindowState state) {
    state_ = state;
    if (hwnd_ && IsWindowVisible(hwnd_.get()))
        ShowWindow(hwnd_.get(), state == TWindowState::wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

LRESULT CALLBACK TForm::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        // Messages arrive before CreateWindowExA returns: the form knows its handle from here on.
        static_cast<TForm*>(cs->lpCreateParams)->hwnd_.reset(hwnd);
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed from outside the form (its owner went, or the session ends):
        // the form must not destroy a handle that may already name another window.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        form->hwnd_.release();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return form->WndProc(message, wParam, lParam);
}

bool TForm::RunsAHandler(UINT message, WPARAM wParam) const {
    switch (message) {
    case WM_COMMAND:
        return HIWORD(wParam) == BN_CLICKED && clicks_.Find(LOWORD(wParam)) != nullptr;
    case WM_TIMER:
        return TimerWith(wParam) != nullptr;
    case WM_CLOSE:
        return true;
    default:
        return message >= WM_APP && messages_.Find(message) != nullptr;
    }
}

void TForm::Keep(UINT message, WPARAM wParam, LPARAM lParam) {
    // Like the system's own, ticks that fall due meanwhile wait as one.
    if (message == WM_TIMER)
        for (const KeptMessage& k : kept_)
            if (k.message == WM_TIMER && k.wParam == wParam) return;
    kept_.push_back({message, wParam, lParam});
}

void TForm::ReleaseHold() {
    --holds_;
    PostDeliveries();
}

void TForm::ReleaseBox() {
    --boxes_;
    PostDeliveries();
}

void TForm::PostDeliveries() {
    if (holds_ > 0 || boxes_ > 0 || !hwnd_) return;
    // Posted behind whatever is queued now: a kept click comes after the messages
    // that arrived before it, as it would have without the hold. A full queue
    // refuses the post: what is left waits for the next hold's end.
    while (deliveriesPosted_ < kept_.size() && PostMessageA(hwnd_.get(), kDeliverKept, 0, 0)) ++deliveriesPosted_;
}

void TForm::DeliverKept() {
    if (deliveriesPosted_ > 0) --deliveriesPosted_;
    // Under a new hold or box the message stays first in line; its end posts again.
    if (holds_ > 0 || boxes_ > 0 || kept_.empty()) return;
    const KeptMessage k = kept_.front();
    kept_.erase(kept_.begin());
    WndProc(k.message, k.wParam, k.lParam);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = hwnd_ ? hwnd_.get() : nullptr;
    if (message == kDeliverKept) {
        DeliverKept();
        return 0;
    }
    if (holds_ > 0 && RunsAHandler(message, wParam)) {
        if (!closing_) Keep(message, wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_COMMAND: {
        const std::function<void()>* handler = clicks_.Find(LOWORD(wParam));
        if (handler && HIWORD(wParam) == BN_CLICKED) {
            Guarded(*handler);
            return 0;
        }
        break;
    }
    case WM_TIMER: {
        if (TTimer* timer = TimerWith(wParam)) {
            // A tick that was queued before the timer was stopped is dropped.
            if (timer->Enabled()) timer->Tick();
            return 0;
        }
        break;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        HDC dc = reinterpret_cast<HDC>(wParam);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        Paint(dc);
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        HBRUSH brush = ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        if (brush) return reinterpret_cast<LRESULT>(brush);
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) lastFocus_ = GetFocus();
        break;
    case WM_SETFOCUS:
        if (lastFocus_ && IsChild(hwnd, lastFocus_)) {
            SetFocus(lastFocus_);
        } else {
            // The first control in the tab order takes the focus.
            HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
            if (first) SetFocus(first);
        }
        return 0;
    case WM_CLOSE:
        Guarded([this] { CloseRequest(); });
        return 0;
    case WM_ENDSESSION:
        if (wParam) Guarded([this] { SessionEnding(); });
        return 0;
    default:
        if (message >= WM_APP) {
            if (const auto* handler = messages_.Find(message)) {
                Guarded([&] { (*handler)(wParam, lParam); });
                return 0;
            }
        }
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace win
