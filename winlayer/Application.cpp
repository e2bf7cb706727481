#include "Application.h"

#include "Dialogs.h"
#include "Errors.h"
#include "ExceptionText.h"
#include "Lifetimes.h"
#include "Form.h"
#include "ModuleFileName.h"

#include <objbase.h>

namespace win {

TApplication& Application() {
    static TApplication app;
    return app;
}

TApplication::~TApplication() { Shutdown(); }

void TApplication::Initialize() {}

void TApplication::UseCom() {
    if (comTried_) return;
    comTried_ = true;
    comInitialised_ = SUCCEEDED(CoInitialize(nullptr));
}

void TApplication::Own(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    owned_.push_back(std::move(form));
}

int TApplication::Run(TForm& mainForm) {
    mainForm_ = &mainForm;
    mainForm.Show();
    MSG msg;
    int exitCode = kExitRan;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) Dispatch(msg);
    if (got == 0) exitCode = static_cast<int>(msg.wParam);
    // It goes after the call: nothing may reach it through the application then.
    mainForm_ = nullptr;
    return exitCode;
}

void TApplication::Dispatch(MSG& msg) {
    // Gives the borderless window Tab and Enter handling like a dialog.
    HWND main = MainWindow();
    if (main && IsDialogMessageA(main, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void TApplication::PauseUntil(DWORD deadline) {
    LONG left = static_cast<LONG>(deadline - GetTickCount());
    if (left <= 0) return;
    // Waits the way the message loop does (GetMessage), which also lets Wine's
    // display driver repaint exposed windows; a thread timer ends the wait.
    UINT_PTR wakeUp = SetTimer(nullptr, 0, static_cast<UINT>(left), nullptr);
    if (!wakeUp) {
        // Without a timer the pause cannot end on time: wait without messages.
        Sleep(static_cast<DWORD>(left));
        return;
    }
    bool quit = false;
    WPARAM exitCode = 0;
    MSG msg;
    while ((left = static_cast<LONG>(deadline - GetTickCount())) > 0) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // The quit request is left for the message loop, which ends on it.
            quit = true;
            exitCode = msg.wParam;
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == wakeUp) {
            // A timer may fire a little early: wait for what is left.
            left = static_cast<LONG>(deadline - GetTickCount());
            if (left > 0) SetTimer(nullptr, wakeUp, static_cast<UINT>(left), nullptr);
            continue;
        }
        Dispatch(msg);
    }
    KillTimer(nullptr, wakeUp);
    if (quit) PostQuitMessage(static_cast<int>(exitCode));
}

void TApplication::Shutdown() {
    if (errorObserver_) LifetimeFault("an error observer outlived the program's run");
    errorObserver_ = nullptr;
    // Windows go first (newest first), then COM.
    while (!owned_.empty()) owned_.pop_back();
    mainForm_ = nullptr;
    if (comInitialised_) {
        CoUninitialize();
        comInitialised_ = false;
    }
}

void ShowCurrentException() noexcept {
    try {
        throw;
    } catch (const Exception& e) {
        Application().ShowException(e, e.Place());
    } catch (const std::exception& e) {
        Application().ShowException(e);
    } catch (...) {
        // From a std::string: the const char* form pulls a second string implementation in.
        Application().ShowException(std::runtime_error(std::string("Unknown error")));
    }
}

void TApplication::Terminate(int exitCode) { PostQuitMessage(exitCode); }

TApplication::ErrorObserving::ErrorObserving(ErrorObserver& observer) : observer_(observer) {
    if (Application().errorObserver_) LifetimeFault("an error observer registered twice");
    Application().errorObserver_ = &observer;
}
TApplication::ErrorObserving::~ErrorObserving() {
    // Only its own: a later one stays until it goes itself.
    if (Application().errorObserver_ == &observer_) Application().errorObserver_ = nullptr;
}

void TApplication::ShowException(const std::exception& e, const std::string& place) {
    const std::string text = texts::ExceptionDisplayText(e.what());
    if (errorObserver_) errorObserver_->ErrorShown(text, place);
    ShowBox(text, Title(), MB_ICONERROR);
}

namespace {

// Keeps this thread's box in front while it is open. It is put in the always-on-top
// band as it comes up (the system may not for MB_TOPMOST), so that a splash shown
// later, another launcher's included, goes under it; and an always-on-top window
// that comes over it later (under Wine, the display's own stacking may lift a new
// splash over it a moment after it showed) is put under it again at the next look.
// Another box over it stays: boxes never fight.
class BoxOnTop {
public:
    BoxOnTop()
        : hook_(SetWindowsHookExA(WH_CBT, Watch, nullptr, GetCurrentThreadId())),
          timer_(SetTimer(nullptr, 0, kBoxLookMs, Look)), outer_(current_) {
        current_ = this;
    }
    ~BoxOnTop() {
        // A box opened from inside another's loop gives the watch back to the outer one.
        current_ = outer_;
        if (timer_) KillTimer(nullptr, timer_);
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    BoxOnTop(const BoxOnTop&) = delete;
    BoxOnTop& operator=(const BoxOnTop&) = delete;

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        if ((code == HCBT_CREATEWND || code == HCBT_ACTIVATE) && IsMessageBox(hwnd)) {
            if (current_ && !current_->box_) current_->box_ = hwnd;
            if (code == HCBT_ACTIVATE) SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = current_ ? current_->box_ : nullptr;
        if (!box || !IsWindowVisible(box)) return;
        for (HWND above = GetWindow(box, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
            if (!IsWindowVisible(above) || !(GetWindowLongPtrA(above, GWL_EXSTYLE) & WS_EX_TOPMOST) || IsMessageBox(above))
                continue;
            SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return;
        }
    }

    // The innermost box: boxes are modal and this thread's only.
    static BoxOnTop* current_;
    HHOOK hook_;
    UINT_PTR timer_;
    BoxOnTop* outer_;
    HWND box_ = nullptr;
};
BoxOnTop* BoxOnTop::current_ = nullptr;
} // namespace

void TApplication::ShowBox(const std::string& text, const std::string& caption, UINT icon) {
    TForm::BoxOpen open(mainForm_);
    // Failures: without the hook the box is as the system makes it.
    BoxOnTop onTop;
    HWND above = nullptr;
    for (const auto& form : owned_) {
        const HWND hwnd = form->Handle();
        if (hwnd && IsWindowVisible(hwnd) && (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) above = hwnd;
    }
    // Owner-less, task-modality disables the thread's windows; an owned box
    // disables its owner only, so the main window is disabled here.
    HWND main = MainWindow();
    const bool disabled = above && main && !EnableWindow(main, FALSE);
    MessageBoxA(above, text.c_str(), caption.c_str(), MB_OK | icon | (above ? MB_APPLMODAL : MB_TASKMODAL) | MB_TOPMOST);
    if (disabled) EnableWindow(main, TRUE);
}

const std::string& TApplication::Title() const {
    if (title_.empty()) title_ = ApplicationTitleFromPath(ModuleFileName());
    return title_;
}

std::string ApplicationTitleFromPath(const std::string& exePath) {
    std::string name = texts::ApplicationTitleStem(exePath);
    // The system's rules for the ANSI code page: accented capitals too, not only A to Z.
    if (name.size() > 1) CharLowerBuffA(&name[1], static_cast<DWORD>(name.size() - 1));
    return name;
}

HWND TApplication::MainWindow() const { return mainForm_ ? mainForm_->Handle() : nullptr; }

} // namespace win
