// Program entry: the application object, the launcher window and the system its
// run works on, wired together, and the message loop.
#include <memory>

#include "Application.h"
#include "LauncherSystem.h"
#include "LauncherWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::TApplication& app = win::Application();
    app.Initialize();
    // Outlives the window, which the message loop's end takes down: the diagnosis
    // file records to the last line.
    std::unique_ptr<launcher::LauncherSystem> system;
    bool wired = false;
    win::Guarded([&] {
        auto* window = app.CreateForm<launcher::LauncherWindow>();
        system = std::make_unique<launcher::LauncherSystem>(*window, *window);
        window->Attach(*system);
        wired = true;
    });
    return wired ? app.Run() : win::kExitWindowNotMade;
}
