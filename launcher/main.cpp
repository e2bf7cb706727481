// Program entry: the application object, the launcher window, the message loop.
#include "Application.h"
#include "LauncherWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::TApplication& app = win::Application();
    app.Initialize();
    win::Guarded([&] { app.CreateForm<LauncherWindow>(); });
    return app.Run();
}
