#include "LauncherRun.h"

#include "LaunchTexts.h"

namespace run {

std::string ExitCodeText(std::uint32_t code) {
    if (code < 0x80000000u) return std::to_string(code);
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(code >> shift) & 0xF];
    return text;
}

void LauncherRun::Shown() {
    phase_ = Phase::Starting;
    try {
        Start();
    } catch (...) {
        // Without its timer the launcher waits for the user, who has the buttons.
        if (phase_ == Phase::Starting) phase_ = Phase::KeptOpen;
        throw;
    }
    if (phase_ != Phase::Starting) return; // a close request arrived during a box
    ticks_ = 0;
    if (!system_.MarkerFileExists()) system_.MinimiseWindow();
    phase_ = Phase::Waiting;
    system_.StartTimer();
}

void LauncherRun::StartClicked() {
    // Held until a search or a box ended, a click must not launch after the end line.
    if (phase_ == Phase::Ended) return;
    Start();
}

void LauncherRun::Start() {
    handedOver_ = false;
    nothingLaunched_ = false;
    claimRefused_ = false;
    system_.ClearLog();
    bool runtimeMissingShown = false;
    if (std::unique_ptr<RuntimeKey> key = system_.OpenRuntimeKey()) {
        for (const std::string& name : key->ValueNames())
            system_.Log("Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" +
                        key->ReadString(name) + "\"");
        javaHome_ = key->ReadString("JavaHome");
        system_.Log("JavaHome = \"" + javaHome_ + "\"");
    } else {
        system_.RestoreWindow();
        system_.ShowMessage(texts::kNoRuntimeMessage);
        system_.Log(texts::kNoRuntimeLine);
        runtimeMissingShown = true;
        // The box's loop ran the closing tick or a close request: nothing more starts.
        if (phase_ == Phase::Ended) return;
    }

    if (Search(false)) {
        system_.Log("Application Found");
        return;
    }

    const std::string folder = system_.LauncherDirectory();
    system_.Log("Application Path =" + folder);
    if (javaHome_.empty()) {
        // "\bin\javaw.exe" would start whatever sits at that path on the current drive.
        // The user has been told already when the runtime key itself is missing.
        if (runtimeMissingShown) system_.Log(texts::kEmptyJavaHome);
        else NotStarted(texts::kEmptyJavaHome);
        nothingLaunched_ = true;
        return;
    }
    // Started twice while the application comes up (a double click on a slow
    // machine), the second launcher waits for the first one's application, and
    // launches itself if that one lets go without it.
    if (!claimHeld_) claimHeld_ = system_.TakeClaim();
    if (!claimHeld_) {
        claimRefused_ = true;
        system_.Log("Application Starting: another launcher has started it");
        return;
    }
    Launch(folder);
}

void LauncherRun::Launch(const std::string& folder) {
    const std::string javaw = javaHome_ + texts::kJavaw;
    system_.Log("ExecuteFile " + javaw + " " + texts::ClassPathAndMain() + "  (in " + folder + ")");
    LaunchOutcome outcome;
    try {
        system_.WriteArtefacts(javaHome_, folder);
        outcome = system_.Launch(javaw, texts::LaunchParams(), folder);
    } catch (...) {
        // The claim guards a launched application only.
        if (!awaitingLaunch_) LetClaimGo();
        throw;
    }
    if (outcome.accepted) {
        launchedHome_ = javaHome_;
        // Kept open, the launcher waits for nothing: the claim would only block other starts.
        awaitingLaunch_ = phase_ != Phase::KeptOpen;
        if (!awaitingLaunch_) LetClaimGo();
        return;
    }
    // An application launched earlier is still waited for, under the claim.
    if (!awaitingLaunch_) LetClaimGo();
    NotStarted(outcome.failureText);
    nothingLaunched_ = true;
}

bool LauncherRun::Search(bool verbose) {
    const bool splashDue = phase_ == Phase::Starting && !splashShown_;
    // While a launched application comes up, its runtime is the one looked for,
    // whatever a later start read.
    const std::string& home = awaitingLaunch_ ? launchedHome_ : javaHome_;
    const bool found = system_.Search(home, verbose, splashDue, searchMemory_);
    if (found) HandedOver();
    return found;
}

void LauncherRun::HandedOver() {
    handedOver_ = true;
    handOverTick_ = ticks_;
    // Whichever window answered, the application is up: nothing is launched again.
    awaitingLaunch_ = false;
    claimRefused_ = false;
    LetClaimGo();
}

void LauncherRun::LetClaimGo() {
    if (!claimHeld_) return;
    claimHeld_ = false;
    system_.ReleaseClaim();
}

void LauncherRun::NotStarted(const std::string& text) {
    // A minimised launcher comes back first, as for the missing runtime.
    system_.RestoreWindow();
    system_.ShowMessage(text);
    system_.Log(text);
}

void LauncherRun::Tick() {
    if (phase_ != Phase::Waiting) return;
    ++ticks_;
    std::uint32_t exitCode = 0;
    if (awaitingLaunch_ && system_.LaunchedProcessEnded(exitCode)) {
        awaitingLaunch_ = false;
        LetClaimGo();
        // An exit code of 0 may be a hand-over to an instance of the application's own.
        if (exitCode != 0) {
            ApplicationEnded(exitCode);
            return;
        }
    }
    if (handedOver_) {
        EndWait("handed over at tick " + std::to_string(handOverTick_));
    } else if (nothingLaunched_ && !awaitingLaunch_) {
        EndWait("nothing launched");
    } else if (ticks_ > kTickLimit) {
        EndWait("tick " + std::to_string(ticks_));
    } else {
        if (!splashShown_) {
            splashShown_ = true;
            system_.ShowSplash();
        }
        if (Search(false) || !claimRefused_ || phase_ != Phase::Waiting) return;
        if (!(claimHeld_ = system_.TakeClaim())) return;
        claimRefused_ = false;
        system_.Log("Application Starting: the other launcher has let go");
        Launch(system_.LauncherDirectory());
    }
}

void LauncherRun::ApplicationEnded(std::uint32_t exitCode) {
    // Its box must not lie under the splash, and nothing ticks behind it.
    system_.StopTimer();
    system_.HideSplash();
    const std::string how = "application ended with exit code " + ExitCodeText(exitCode);
    NotStarted("Application Not Started: the " + how);
    if (phase_ != Phase::Waiting) return; // closed while the box was open
    EndWait(how);
}

void LauncherRun::EndWait(const std::string& how) {
    LetClaimGo();
    // Tested again now, not at the start: support staff create it while a run waits.
    const bool keepOpen = system_.MarkerFileExists();
    system_.EndLine("End: " + how + (keepOpen ? std::string(", kept open with ") + texts::kMarkerFile : ", closed"));
    if (keepOpen) {
        phase_ = Phase::KeptOpen;
        system_.StopTimer();
        system_.ShowKeepOpenWarning();
    } else {
        phase_ = Phase::Ended;
        system_.CloseWindow();
    }
}

void LauncherRun::ListWindowsClicked() {
    if (phase_ == Phase::Ended) return;
    Search(true);
}

void LauncherRun::End(const char* line) {
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Ended;
    LetClaimGo();
    system_.EndLine(line);
    system_.CloseWindow();
}

void LauncherRun::CloseClicked() { End("End: closed with \"close\""); }
void LauncherRun::CloseRequested() { End("End: closed by a close request"); }
void LauncherRun::SessionEnding() { End("End: the Windows session is ending"); }

} // namespace run
