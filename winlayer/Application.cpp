#include "Application.h"

#include "ExceptionText.h"
#include "Form.h"
#include "ModuleFileName.h"

#include <objbase.h>

namespace vcl {

TApplication& Application() {
    static TApplication app;
    return app;
}

TApplication::~TApplication() { Shutdown(); }

void TApplication::Initialize() {
    comInitialised_ = SUCCEEDED(CoInitialize(nullptr));
}

void TApplication::Own(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    owned_.push_back(std::move(form));
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Gives the borderless window Tab and Enter handling like a dialog.
        HWND main = MainWindow();
        if (main && IsDialogMessageA(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Shutdown();
}

void TApplication::Shutdown() {
    // Windows go first (newest first), then COM.
    while (!owned_.empty()) owned_.pop_back();
    mainForm_ = nullptr;
    if (comInitialised_) {
        CoUninitialize();
        comInitialised_ = false;
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const std::exception& e) {
    MessageBoxA(nullptr, ExceptionDisplayText(e.what()).c_str(), Title().c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

const std::string& TApplication::Title() const {
    if (title_.empty()) title_ = ApplicationTitleFromPath(ModuleFileName());
    return title_;
}

HWND TApplication::MainWindow() const { return mainForm_ ? mainForm_->Handle() : nullptr; }

} // namespace vcl
