#include "LauncherRun.h"

#include "HexText.h"
#include "LaunchTexts.h"

namespace run {

std::string ExitCodeText(std::uint32_t code) {
    if (code < 0x80000000u) return std::to_string(code);
    std::string text = "0x";
    texts::AppendEightHexDigits(text, code, true);
    return text;
}

void LauncherRun::Become(Phase phase, Awaiting awaiting) {
    phase_ = phase;
    awaiting_ = awaiting;
    Settle();
}

void LauncherRun::Settle() {
    if (!claimHeld_ || awaiting_ == Awaiting::OwnLaunch) return;
    claimHeld_ = false;
    system_.ReleaseClaim();
}

void LauncherRun::Shown() {
    Become(Phase::Starting, Awaiting::Nothing);
    try {
        Start();
    } catch (...) {
        // Without its timer the launcher waits for the user, who has the buttons.
        if (phase_ == Phase::Starting) Become(Phase::KeptOpen, Awaiting::Nothing);
        throw;
    }
    if (phase_ != Phase::Starting) return; // a close request arrived during a box or a search
    ticks_ = 0;
    if (!system_.MarkerFileExists()) display_.MinimiseWindow();
    Become(Phase::Waiting, awaiting_);
    display_.StartTimer();
}

void LauncherRun::StartClicked() {
    // Held until a search or a box ended, a click must not start after the end line.
    if (Over()) return;
    Start();
}

void LauncherRun::Start() {
    // A launch made earlier in this wait is still waited for; anything else this start decides anew.
    if (phase_ == Phase::Starting || phase_ == Phase::Waiting)
        Await(awaiting_ == Awaiting::OwnLaunch ? Awaiting::OwnLaunch : Awaiting::AnyWindow);
    try {
        StartSteps();
    } catch (...) {
        if (phase_ == Phase::KeptOpen) Await(Awaiting::Nothing);
        throw;
    }
    // Kept open, the launcher waits for nothing: a claim would only block other starts.
    if (phase_ == Phase::KeptOpen) Await(Awaiting::Nothing);
}

void LauncherRun::StartSteps() {
    display_.ClearLog();
    bool runtimeMissingShown = false;
    if (std::unique_ptr<RuntimeKey> key = system_.OpenRuntimeKey()) {
        for (const std::string& name : key->ValueNames())
            display_.Log("Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" +
                        key->ReadString(name) + "\"");
        javaHome_ = key->ReadString("JavaHome");
        display_.Log("JavaHome = \"" + javaHome_ + "\"");
    } else {
        display_.RestoreWindow();
        display_.ShowMessage(texts::kNoRuntimeMessage);
        // The box's loop ran the closing tick or a close request: nothing more starts.
        if (Over()) return;
        display_.Log(texts::kNoRuntimeLine);
        runtimeMissingShown = true;
    }

    const bool found = Search(false);
    // The session's end is delivered inside the search's pauses.
    if (Over()) return;
    if (found) {
        display_.Log("Application Found");
        return;
    }

    const std::string folder = system_.LauncherDirectory();
    display_.Log("Application Path =" + folder);
    const bool earlierLaunchAwaited = awaiting_ == Awaiting::OwnLaunch;
    if (javaHome_.empty()) {
        // "\bin\javaw.exe" would start whatever sits at that path on the current drive.
        // The user has been told already when the runtime key itself is missing.
        if (runtimeMissingShown) display_.Log(texts::kEmptyJavaHome);
        else NotStarted(texts::kEmptyJavaHome);
        if (!earlierLaunchAwaited && (phase_ == Phase::Starting || phase_ == Phase::Waiting))
            Await(Awaiting::NothingLaunched);
        return;
    }
    // Started twice while the application comes up (a double click on a slow
    // machine), the second launcher waits for the first one's application, and
    // launches itself if that one lets go without it.
    if (!earlierLaunchAwaited) {
        if (!system_.TakeClaim()) {
            display_.Log("Application Starting: another launcher has started it");
            Await(Awaiting::OtherLaunch);
            return;
        }
        claimHeld_ = true;
        Await(Awaiting::OwnLaunch);
    }
    Launch(folder, earlierLaunchAwaited);
}

void LauncherRun::Launch(const std::string& folder, bool earlierLaunchAwaited) {
    // Made under the claim (OwnLaunch); an application launched earlier keeps it.
    const Awaiting unlaunched = earlierLaunchAwaited ? Awaiting::OwnLaunch : Awaiting::AnyWindow;
    const std::string javaw = javaHome_ + texts::kJavaw;
    display_.Log("ExecuteFile " + javaw + " " + texts::ClassPathAndMain() + "  (in " + folder + ")");
    LaunchOutcome outcome;
    try {
        outcome = system_.Launch(javaw, texts::LaunchParams(), folder);
    } catch (...) {
        Await(unlaunched);
        throw;
    }
    if (outcome.accepted) {
        launchedHome_ = javaHome_;
        if (phase_ == Phase::KeptOpen) Await(Awaiting::Nothing);
        else ShowSplashAtOnce();
    } else {
        Await(unlaunched);
        NotStarted(outcome.failureText);
        if (Over()) return;
        if (!earlierLaunchAwaited && (phase_ == Phase::Starting || phase_ == Phase::Waiting))
            Await(Awaiting::NothingLaunched);
    }
    // Only later manual starts use them: the application does not wait for them.
    system_.WriteArtefacts(javaHome_, folder);
}

void LauncherRun::ShowSplashAtOnce() {
    if (splashShown_) return;
    try {
        display_.ShowSplash();
        splashShown_ = true;
    } catch (...) {
        // The first tick tries again, and shows what that raises.
    }
}

bool LauncherRun::Search(bool verbose) {
    const bool splashDue = phase_ == Phase::Starting && !splashShown_;
    // While a launched application comes up, its runtime is the one looked for,
    // whatever a later start read.
    const std::string& home = awaiting_ == Awaiting::OwnLaunch ? launchedHome_ : javaHome_;
    search::Outcome outcome = system_.Search(home, verbose, splashDue, searchMemory_);
    searchMemory_ = std::move(outcome.memory);
    if (outcome.splashShown) splashShown_ = true;
    if (!outcome.found || Over()) return outcome.found;
    // Whichever window answered, the application is up: nothing is launched again.
    handOverTick_ = ticks_;
    if (phase_ == Phase::Starting || phase_ == Phase::Waiting) Await(Awaiting::HandedOver);
    return true;
}

void LauncherRun::NotStarted(const std::string& text) {
    // A minimised launcher comes back first, as for the missing runtime.
    display_.RestoreWindow();
    display_.ShowMessage(text);
    if (Over()) return;
    display_.Log(text);
}

void LauncherRun::Tick() {
    if (phase_ != Phase::Waiting) return;
    ++ticks_;
    std::uint32_t exitCode = 0;
    if (awaiting_ == Awaiting::OwnLaunch && system_.LaunchedProcessEnded(exitCode)) {
        Await(Awaiting::AnyWindow);
        // An exit code of 0 may be a hand-over to an instance of the application's own.
        if (exitCode != 0) {
            ApplicationEnded(exitCode);
            return;
        }
    }
    if (awaiting_ == Awaiting::HandedOver) {
        EndWait("handed over at tick " + std::to_string(handOverTick_));
    } else if (awaiting_ == Awaiting::NothingLaunched) {
        EndWait("nothing launched");
    } else if (ticks_ >= kEndingTick) {
        EndWait("tick " + std::to_string(ticks_));
    } else {
        // Set only once shown: a splash that could not be made is tried again next tick.
        // Waiting for another launcher's application, that launcher's splash is the one.
        if (!splashShown_ && awaiting_ != Awaiting::OtherLaunch) {
            display_.ShowSplash();
            splashShown_ = true;
        }
        const bool found = Search(false);
        if (found || phase_ != Phase::Waiting || awaiting_ != Awaiting::OtherLaunch) return;
        // The other launcher let go while its application still runs (its wait
        // ran out, or it was closed): a second one would be one too many.
        if (system_.RuntimeRunning(javaHome_) || !system_.TakeClaim()) return;
        claimHeld_ = true;
        Await(Awaiting::OwnLaunch);
        display_.Log("Application Starting: the other launcher has let go");
        Launch(system_.LauncherDirectory(), false);
    }
}

void LauncherRun::ApplicationEnded(std::uint32_t exitCode) {
    // Its box must not lie under the splash, and nothing ticks behind it.
    display_.StopTimer();
    display_.HideSplash();
    const std::string how = "application ended with exit code " + ExitCodeText(exitCode);
    NotStarted("Application Not Started: the " + how);
    if (phase_ != Phase::Waiting) return; // closed while the box was open
    EndWait(how);
}

void LauncherRun::EndWait(const std::string& how) {
    // Tested again now, not at the start: support staff create it while a run waits.
    const bool keepOpen = system_.MarkerFileExists();
    Become(keepOpen ? Phase::KeptOpen : Phase::Ended, Awaiting::Nothing);
    system_.EndLine("End: " + how + (keepOpen ? std::string(", kept open with ") + texts::kMarkerFile : ", closed"));
    if (keepOpen) {
        display_.StopTimer();
        display_.ShowKeepOpenWarning();
    } else {
        display_.CloseWindow();
    }
}

void LauncherRun::ListWindowsClicked() {
    if (Over()) return;
    Search(true);
}

void LauncherRun::End(const char* line) {
    if (Over()) return;
    Become(Phase::Ended, Awaiting::Nothing);
    system_.EndLine(line);
    display_.CloseWindow();
}

void LauncherRun::CloseClicked() { End("End: closed with \"close\""); }
void LauncherRun::CloseRequested() { End("End: closed by a close request"); }
void LauncherRun::SessionEnding() { End("End: the Windows session is ending"); }

} // namespace run
