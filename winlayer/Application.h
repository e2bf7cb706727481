// The application object: COM for the GUI thread, the main window, the message
// loop, and ownership of the program's windows until the process ends.
#pragma once
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

#include "Errors.h"

namespace win {

class TForm;

// Told of each error the default display shows: the box's text and where it was
// raised ("" when not known).
class ErrorObserver {
public:
    virtual void ErrorShown(const std::string& text, const std::string& place) = 0;

protected:
    ~ErrorObserver() = default;
};

class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // Prepares the application object. COM waits for its first use (UseCom):
    // the launch does not need it.
    void Initialize();
    // Initialises COM for this thread (single-threaded apartment) on the first call.
    // Failures: not raised here; without COM the first COM call raises instead.
    void UseCom();

    // Creates a form owned by the application; the first becomes the main form.
    template <typename F, typename... Args>
    F* CreateForm(Args&&... args) {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        F* raw = form.get();
        Own(std::move(form));
        return raw;
    }
    void Own(std::unique_ptr<TForm> form);

    // Shows mainForm and dispatches messages until it is closed; returns the
    // program's exit code. The main form is the caller's, and outlives the call.
    int Run(TForm& mainForm);
    void Terminate(int exitCode = 0);
    // The application's own windows go (newest first), then COM. The program's
    // entry calls it once everything it made has gone.
    void Shutdown();

    // Waits until the tick count reaches deadline while retrieving and dispatching
    // this thread's messages, so the system never judges its windows hung. A form
    // that must not run its handlers meanwhile holds them (TForm::HandlerHold).
    void PauseUntil(DWORD deadline);

    // The default exception display. The observer, when set, is told of each error
    // shown: the box's text and where it was raised ("" when not known).
    // place: where it was raised, when known.
    void ShowException(const std::exception& e, const std::string& place = std::string());
    // The observer told of each error shown, while this lives; one at a time (a
    // second is a lifetime fault, and replaces the first until it goes).
    class ErrorObserving {
    public:
        explicit ErrorObserving(ErrorObserver& observer);
        ~ErrorObserving();
        ErrorObserving(const ErrorObserving&) = delete;
        ErrorObserving& operator=(const ErrorObserving&) = delete;

    private:
        ErrorObserver& observer_;
    };

    // Shows a modal box above every window of the program: owned by the program's
    // visible always-on-top window (the splash) when there is one, so that window
    // never covers it; the main window is disabled while it is open. Held input
    // waits until it has closed.
    // Failures: a box the system cannot show is not reported; nothing waits on an answer.
    void ShowBox(const std::string& text, const std::string& caption, UINT icon);

    const std::string& Title() const;
    TForm* MainForm() const { return mainForm_; }
    HWND MainWindow() const;

private:
    void Dispatch(MSG& msg);

    std::vector<std::unique_ptr<TForm>> owned_;
    TForm* mainForm_ = nullptr;
    ErrorObserver* errorObserver_ = nullptr;
    bool comTried_ = false;
    bool comInitialised_ = false;
    mutable std::string title_;
};

TApplication& Application();

// The program's exit codes: it ran, or it could not make its window.
constexpr int kExitRan = 0;
constexpr int kExitWindowNotMade = 1;

// The application's title: the executable's file name without directory, cut at
// its first full stop, every character after the first in lower case.
std::string ApplicationTitleFromPath(const std::string& exePath);

// Shows the error being handled (inside a catch block) by the default exception display.
void ShowCurrentException() noexcept;

// Runs a handler; an error it raises is shown by the default exception display.
template <typename Fn>
void Guarded(Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        // One place tells the kinds apart: each handler's copy stays small.
        ShowCurrentException();
    }
}

} // namespace win
