// Program entry: the system, the launcher window with its run, and the message
// loop. The order in which they are made and taken down is stated here and
// nowhere else.
#include <memory>

#include "Application.h"
#include "LauncherSystem.h"
#include "LauncherWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::TApplication& app = win::Application();
    app.Initialize();
    int exitCode = win::kExitWindowNotMade;
    {
        // Made in this order, taken down in the reverse at this block's end:
        // 1. the system: the diagnosis file, its first line to its last, and the claim;
        // 2. the launcher window and its run; the system shows on it while it lives,
        //    and what is registered on it (the wake-up's endpoint, the wait's timer)
        //    goes before it.
        std::unique_ptr<launcher::LauncherSystem> system;
        std::unique_ptr<launcher::LauncherWindow> window;
        win::Guarded([&] {
            system = std::make_unique<launcher::LauncherSystem>();
            window = std::make_unique<launcher::LauncherWindow>(*system);
        });
        if (window) exitCode = app.Run(*window);
    }
    // 3. the application's own windows (the splash), then COM.
    app.Shutdown();
    return exitCode;
}
