// Command-line face of the test driver, for scripts:
//   tesmiro-driver log | windows | msgbox | dismiss | click <caption> | tick <n>
//   tesmiro-driver wait-log <text> <ms>   (exit 0 once a log line equals or starts with text)
#include "Driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tesmiro-driver log|windows|msgbox|dismiss|click <caption>|tick <n>|"
                             "wait-log <text> <ms>\n");
        return 2;
    }
    const std::string command = argv[1];
    HWND form = driver::FindWindowOf(0, driver::kLauncherClass);
    if (!form && command == "wait-log" && argc > 3) {
        // The launcher may still be starting.
        driver::WaitUntil([&] { return (form = driver::FindWindowOf(0, driver::kLauncherClass)) != nullptr; }, std::atoi(argv[3]),
                          100);
    }
    if (command == "windows") {
        for (const driver::WindowInfo& w : driver::TopLevelWindows())
            std::printf("%p pid=%lu class=\"%s\" title=\"%s\" rect=%ld,%ld,%ld,%ld style=%08lx ex=%08lx%s%s\n",
                        static_cast<void*>(w.hwnd), w.pid, w.className.c_str(), w.title.c_str(), w.rect.left,
                        w.rect.top, w.rect.right, w.rect.bottom, static_cast<unsigned long>(w.style),
                        static_cast<unsigned long>(w.exStyle), w.visible ? " visible" : "",
                        w.minimized ? " minimized" : "");
        return 0;
    }
    if (command == "msgbox" || command == "dismiss") {
        DWORD pid = 0;
        if (form) GetWindowThreadProcessId(form, &pid);
        driver::MessageBoxInfo box = driver::FindMessageBox(pid);
        if (!box.hwnd) return 1;
        std::printf("%s\n%s\n", box.caption.c_str(), box.text.c_str());
        if (command == "dismiss") driver::Dismiss(box);
        return 0;
    }
    if (!form) {
        std::fprintf(stderr, "no launcher window\n");
        return 1;
    }
    if (command == "log") {
        for (const std::string& line : driver::LogLines(form)) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (command == "click" && argc > 2) return driver::Click(form, argv[2]) ? 0 : 1;
    if (command == "tick" && argc > 2) return driver::Tick(form, std::atoi(argv[2])) ? 0 : 1;
    if (command == "wait-log" && argc > 3) {
        const std::string wanted = argv[2];
        return driver::WaitUntil(
                   [&] {
                       for (const std::string& line : driver::LogLines(form))
                           if (line.compare(0, wanted.size(), wanted) == 0) return true;
                       return false;
                   },
                   std::atoi(argv[3]), 100)
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
