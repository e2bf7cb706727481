// A top-level window with child controls, click and timer dispatch, and the
// show rules of the launcher's forms. Handlers run guarded: an error ends the
// handler and reaches the default exception display.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Handles.h"

namespace win {

class TTimer;

enum class TWindowState { wsNormal, wsMinimized };

// Registers a window class of this program once; a class already registered is kept.
// background: a system colour index + 1, or 0 for none.
void RegisterWindowClass(const char* className, WNDPROC proc, UINT style, HICON icon, COLORREF background);

struct FormDesign {
    const char* className;
    const char* title;
    DWORD style;
    DWORD exStyle;
    int left, top;              // at 96 dpi
    int clientWidth, clientHeight;
    COLORREF background;        // as a system colour index + 1, or 0 for none
};

class TForm {
public:
    TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    HWND Handle() const { return hwnd_.get(); }

    // Runs the show handler on the first show, then makes the window visible in
    // its window state; an error in the handler is shown, and the window then
    // appears in its normal state. A form closed meanwhile, or before, stays hidden.
    // Failures of Show, Close and SetWindowState: none; the system's show and
    // destroy calls report no failure a caller could act on.
    void Show();
    // The main form's close ends the program with exitCode.
    void Close(int exitCode = 0);
    void SetWindowState(TWindowState state);
    // Close() has been called: the form is going and acts no more.
    bool Closing() const { return closing_; }

    // Child controls report clicks through these ids.
    void OnClick(int id, std::function<void()> handler);

    // What another object registered on this form (a timer, a message handler), for
    // as long as both live: it goes from the form when this goes. A form that goes
    // first tells each registration so (a lifetime fault: its owner should have gone
    // first), and the registration then touches nothing.
    class Registration {
    public:
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        // The form, while it lives.
        TForm* Form() const { return form_; }

    private:
        friend class TForm;
        Registration(TForm& form, TTimer& timer);
        Registration(TForm& form, UINT message, std::function<void(WPARAM, LPARAM)> handler);
        template <typename Set>
        void Join(Set&& set, const char* twice);

        TForm* form_;
        bool timer_;
        UINT_PTR key_;
    };
    // A timer's ticks reach it while the registration lives.
    [[nodiscard]] Registration RegisterTimer(TTimer& timer);
    // Messages at or above WM_APP go to this handler while the registration lives.
    [[nodiscard]] Registration OnMessage(UINT message, std::function<void(WPARAM, LPARAM)> handler);

    HFONT Font() const { return font_.get(); }

    // While a hold lives, the form's own handlers (clicks, ticks, a close request,
    // endpoint messages) do not run: what arrives is kept, and delivered in the
    // order it arrived once the last hold has gone. Painting and the controls'
    // default answers go on meanwhile.
    class HandlerHold {
    public:
        explicit HandlerHold(TForm& form) : form_(form) { ++form_.holds_; }
        ~HandlerHold() { form_.ReleaseHold(); }
        HandlerHold(const HandlerHold&) = delete;
        HandlerHold& operator=(const HandlerHold&) = delete;

    private:
        TForm& form_;
    };

    // While a box of the program is open, what a hold kept waits for it to close:
    // a kept click or tick never runs inside the box's own message loop.
    class BoxOpen {
    public:
        explicit BoxOpen(TForm* form) : form_(form) {
            if (form_) ++form_->boxes_;
        }
        ~BoxOpen() {
            if (form_) form_->ReleaseBox();
        }
        BoxOpen(const BoxOpen&) = delete;
        BoxOpen& operator=(const BoxOpen&) = delete;

    private:
        TForm* form_;
    };

protected:
    // A close request (the window manager's close, Alt+F4, WM_CLOSE from another
    // program); the form closes unless a derived form decides otherwise.
    virtual void CloseRequest() { Close(); }
    // The Windows session ends; the process may be ended after this returns.
    virtual void SessionEnding() {}

    // Failures of CreateHandle and CreateChild: raise EWin32Error with the API and its code.
    void CreateHandle(const FormDesign& design);
    virtual void DoShow() {}
    // The window has just become visible, at its first show.
    virtual void Appeared() {}
    // Makes what the window needs before it is shown, when the form makes its window
    // late (after the show handler); false when it could not be made.
    virtual bool MakeWindowForShow() { return true; }
    // The window could not be made for its show: the form goes.
    virtual void WindowNotMade() { Close(); }
    virtual void Paint(HDC) {}
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual HBRUSH ControlColor(HDC, HWND) { return nullptr; }

    HWND CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                     int left, int top, int width, int height, int id);

private:
    static LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
    bool RunsAHandler(UINT message, WPARAM wParam) const;
    TTimer* TimerWith(UINT_PTR id) const;
    void Keep(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseHold();
    void ReleaseBox();
    void PostDeliveries();
    void DeliverKept();

    struct KeptMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // Declared first, so the font goes only after the window and its controls.
    win::Font font_;
    win::Window hwnd_;
    // A handful of controls, timers and messages: lists searched in order do.
    // Each entry knows the registration that made it (none for the form's own clicks).
    template <typename Key, typename Handler>
    class HandlerList {
    public:
        // False when the key had a handler already: the new one replaces it.
        bool Set(Key key, Handler handler, const Registration* by = nullptr) {
            for (Entry& e : entries_)
                if (e.key == key) {
                    e.handler = std::move(handler);
                    e.by = by;
                    return false;
                }
            entries_.push_back({key, std::move(handler), by});
            return true;
        }
        const Handler* Find(Key key) const {
            for (const Entry& e : entries_)
                if (e.key == key) return &e.handler;
            return nullptr;
        }
        // Only the entry this registration made: a later one may have replaced it.
        void Remove(Key key, const Registration* by) {
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->key == key && it->by == by) {
                    entries_.erase(it);
                    return;
                }
        }

    private:
        struct Entry {
            Key key;
            Handler handler;
            const Registration* by;
        };
        std::vector<Entry> entries_;
    };
    HandlerList<int, std::function<void()>> clicks_;
    HandlerList<UINT_PTR, TTimer*> timers_;
    HandlerList<UINT, std::function<void(WPARAM, LPARAM)>> messages_;
    // The registrations alive on this form, told when it goes.
    std::vector<Registration*> registrations_;
    TWindowState state_ = TWindowState::wsNormal;
    bool shownOnce_ = false;
    HWND lastFocus_ = nullptr;
    int holds_ = 0;
    int boxes_ = 0;
    // Once closing, what was kept is dropped and nothing more is kept.
    bool closing_ = false;
    std::vector<KeptMessage> kept_;
    // Deliveries posted and not yet arrived.
    size_t deliveriesPosted_ = 0;
};

} // namespace win
