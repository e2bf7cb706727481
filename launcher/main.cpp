// Program entry: the application object, the launcher window, the message loop.
#include "Application.h"
#include "Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::TApplication& app = vcl::Application();
    app.Initialize();
    vcl::Guarded([&] { app.CreateForm<TForm1>(); });
    app.Run();
    return 0;
}
