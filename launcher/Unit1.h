// The launcher window: its layout, its handlers and the operations they call.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "DiagnosisFile.h"
#include "Form.h"
#include "LaunchClaim.h"
#include "Memo.h"
#include "NMUDP.h"
#include "Picture.h"
#include "Timer.h"

class TAboutBox;

class TForm1 : public vcl::TForm {
public:
    TForm1();
    ~TForm1() override;

    // Components, in the order of the layout.
    vcl::TPicture Image1;
    HWND Label1 = nullptr;
    std::unique_ptr<vcl::TTimer> Timer1;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    std::unique_ptr<vcl::TMemo> Memo1;
    HWND Button3 = nullptr;
    std::unique_ptr<vcl::TNMUDP> NMUDP1;

    // Handlers.
    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Label1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void NMUDP1DataReceived(vcl::TNMUDP* Sender, int NumberBytes, const std::string& FromIP, int Port);

    // Operations.
    void StartApp();
    void FindMyWindows(bool Verbose);
    void CreateShortCut(const std::string& LinkName, const std::string& Target, const std::string& Arguments,
                        const std::string& WorkingDirectory, int ShowCommand, const std::string& IconPath,
                        unsigned char IconIndex);
    void CreateBatchFile(const std::string& CommandLine);

    std::string JavaHome;
    int TickCount = 0;
    TAboutBox* SplashBox = nullptr;

private:
    // Declared first: it records from the first log line to the last.
    DiagnosisFile diagnosis_;

    void DoShow() override;
    void Paint(HDC dc) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;
    // One search; in the start sequence's own, a hand-over that waits shows the splash.
    void Search(bool verbose, bool splashWhileWaiting);
    void HandOver(HWND window, const char* lineStart, const std::string& className, const std::string& title,
                  bool splashWhileWaiting);
    void ShowSplashOnce();

    // Windows whose hand-over went unanswered; this process never hands them over again.
    std::set<HWND> unanswered_;
    // Set for the rest of a search once one of its windows went unanswered.
    bool quickGiveUp_ = false;
    LaunchClaim launchClaim_;
    // Set by a start sequence that neither found the application nor launched it:
    // the next tick ends the wait, with no splash and no search.
    bool nothingLaunched_ = false;
    // The tick whose search handed the application over (0: the start sequence's).
    int handOverTick_ = 0;
    // Restores the window, shows the box, and logs the same text.
    void ReportNotStarted(const std::string& text);
};

// The log line for a shortcut the shell could not save in folder.
std::string ShortcutNotSavedLine(const std::string& linkName, const std::string& folder, long status);
// True when the current directory holds a file (not a directory) "abc.txt".
bool MarkerFileExists();
// The directory of the launcher's executable, up to and including its last backslash or colon.
std::string LauncherDirectory();
