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

void LauncherRun::Become(Phase phase, Awaiting awaiting) noexcept {
    const bool held = AwaitsOwnLaunch();
    phase_ = phase;
    awaiting_ = awaiting;
    // The claim is held exactly while the run awaits its own launch: it goes with that.
    if (held && !AwaitsOwnLaunch()) system_.ReleaseClaim();
}

bool LauncherRun::ClaimOwnLaunch() {
    if (!system_.TakeClaim()) return false;
    Await(Awaiting::OwnLaunch);
    return true;
}

void LauncherRun::Shown() {
    // Opened with the launch, or once this first start is over, whichever way it ends.
    struct FileOpener {
        System& system;
        ~FileOpener() { system.OpenDiagnosisFile(); }
    } fileOpener{system_};
    Become(Phase::Starting, Awaiting::Nothing);
    try {
        Start();
    } catch (...) {
        // Ended inside a box: nothing more is shown.
        if (Over()) return;
        if (phase_ != Phase::Starting) throw;
        if (!AwaitsOwnLaunch()) {
            // Without its timer the launcher waits for the user, who has the buttons.
            Become(Phase::KeptOpen, Awaiting::Nothing);
            display_.HideSplash();
            throw;
        }
        // The application is on its way: the error is told, and the application
        // is then waited for as on any other road.
        display_.ShowError(std::current_exception());
    }
    if (phase_ != Phase::Starting) return; // a close request arrived during a box or a search
    BeginWait();
}

void LauncherRun::BeginWait() {
    ticks_ = 0;
    Become(Phase::Waiting, awaiting_);
    if (!system_.MarkerFileExists()) display_.MinimiseWindow();
    try {
        display_.StartTimer();
    } catch (...) {
        display_.ShowError(std::current_exception());
        // Nothing would ever end a wait without ticks.
        if (phase_ == Phase::Waiting) EndWait("the wait's timer could not be started");
    }
}

void LauncherRun::StartClicked() {
    // Held until a search or a box ended, a click must not start after the end line.
    if (Over()) return;
    Start();
}

void LauncherRun::Start() {
    // A launch made earlier in this wait is still waited for; anything else this start decides anew.
    if (Waits()) Await(AwaitsOwnLaunch() ? awaiting_ : Awaiting::AnyWindow);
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
    foundInThisStart_ = false;
    display_.ClearLog();
    bool runtimeMissingShown = false;
    if (std::unique_ptr<RuntimeKey> key = system_.OpenRuntimeKey()) {
        for (const std::string& name : key->ValueNames())
            Log("Registry Key has has an Entry Called \"" + name + "\"  with a value of \"" + key->ReadString(name) +
                "\"");
        javaHome_ = key->ReadString("JavaHome");
        Log("JavaHome = \"" + javaHome_ + "\"");
    } else {
        display_.RestoreWindow();
        display_.ShowMessage(texts::kNoRuntimeMessage);
        // The box's loop ran the closing tick or a close request: nothing more starts.
        if (Over()) return;
        Log(texts::kNoRuntimeLine);
        runtimeMissingShown = true;
    }

    Search(false);
    // The session's end is delivered inside the search's pauses.
    if (Over()) return;
    // Also when a tick inside the box found it.
    const bool found = foundInThisStart_;
    if (found) {
        Log("Application Found");
        return;
    }

    const std::string folder = system_.LauncherDirectory();
    Log("Application Path =" + folder);
    const bool earlierLaunchAwaited = AwaitsOwnLaunch();
    if (javaHome_.empty()) {
        // "\bin\javaw.exe" would start whatever sits at that path on the current drive.
        // The user has been told already when the runtime key itself is missing.
        if (runtimeMissingShown) Log(texts::kEmptyJavaHome);
        else NotStarted(texts::kEmptyJavaHome);
        if (awaiting_ == Awaiting::AnyWindow) Await(Awaiting::NothingLaunched);
        return;
    }
    // Started twice while the application comes up (a double click on a slow
    // machine), the second launcher waits for the first one's application, and
    // launches itself if that one lets go without it. A launch earlier awaited
    // keeps its claim.
    const Awaiting unlaunched = awaiting_;
    if (!earlierLaunchAwaited && !ClaimOwnLaunch()) {
        Log("Application Starting: another launcher has started it");
        if (Waits()) Await(Awaiting::OtherLaunch);
        return;
    }
    Launch(folder, unlaunched, false);
}

void LauncherRun::Launch(const std::string& folder, Awaiting unlaunched, bool wholeWait) {
    LaunchOutcome outcome;
    try {
        const std::string javaw = javaHome_ + texts::kJavaw;
        Log("ExecuteFile " + javaw + " " + texts::ClassPathAndMain() + "  (in " + folder + ")");
        outcome = system_.Launch(javaw, texts::LaunchParams(), folder);
    } catch (...) {
        // A claim taken for this launch goes with it.
        Await(unlaunched);
        throw;
    }
    if (outcome.accepted) {
        launchedHome_ = javaHome_;
        if (phase_ == Phase::KeptOpen) {
            Await(Awaiting::Nothing);
        } else {
            Await(Awaiting::OwnLaunch);
            if (wholeWait) ticks_ = 0;
            ShowSplashAtOnce();
        }
    } else {
        Await(unlaunched);
        NotStarted(outcome.failureText);
        if (Over()) return;
        // A hand-over inside the box stands.
        if (awaiting_ == Awaiting::AnyWindow || awaiting_ == Awaiting::OtherLaunch) Await(Awaiting::NothingLaunched);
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
    // Before the first tick the splash waits for a hand-over to take its time.
    const bool splashDue = phase_ == Phase::Starting && !splashShown_;
    // While a launched application comes up, its runtime is the one looked for,
    // whatever a later start read.
    const std::string& home = AwaitsOwnLaunch() ? launchedHome_ : javaHome_;
    search::Outcome outcome = system_.Search(home, verbose, splashDue ? &display_ : nullptr, searchMemory_);
    searchMemory_ = std::move(outcome.memory);
    if (outcome.splashShown) splashShown_ = true;
    if (outcome.found) foundInThisStart_ = true;
    if (!outcome.found || Over() || !Waits()) return outcome.found;
    // Whichever window answered, the application is up: nothing is launched again.
    // The answer names no window: until one of the launched process is raised
    // last, another program of the runtime may be what came forward.
    if (AwaitsOwnLaunch() && !outcome.launchedRaised) {
        if (awaiting_ == Awaiting::OwnLaunch) {
            handOverTick_ = ticks_;
            Await(Awaiting::OwnWindow);
        }
    } else {
        handOverTick_ = ticks_;
        Await(Awaiting::HandedOver);
    }
    return true;
}

void LauncherRun::Log(const std::string& line) {
    system_.RecordLine(line);
    display_.Log(line);
}

void LauncherRun::NotStarted(const std::string& text) {
    // A minimised launcher comes back first, as for the missing runtime.
    display_.RestoreWindow();
    display_.ShowMessage(text);
    if (Over()) return;
    Log(text);
}

void LauncherRun::Tick() {
    if (phase_ != Phase::Waiting) return;
    ++ticks_;
    std::uint32_t exitCode = 0;
    if (AwaitsOwnLaunch() && system_.LaunchedProcessEnded(exitCode)) {
        // An exit code of 0 may be a hand-over to an instance of the application's own.
        if (exitCode != 0) {
            Await(Awaiting::AnyWindow);
            ApplicationEnded(exitCode);
            return;
        }
        Await(awaiting_ == Awaiting::OwnWindow ? Awaiting::HandedOver : Awaiting::AnyWindow);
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
        if (!splashShown_ && (awaiting_ != Awaiting::OtherLaunch || waitsAlone_)) {
            display_.ShowSplash();
            splashShown_ = true;
        }
        const bool found = Search(false);
        if (found || phase_ != Phase::Waiting || awaiting_ != Awaiting::OtherLaunch) return;
        AfterOtherLauncher();
    }
}

void LauncherRun::AfterOtherLauncher() {
    // Held while the other launcher waits for its application.
    if (!ClaimOwnLaunch()) return;
    // The other launcher let go while its application still runs (its wait ran
    // out, or it was closed): a second one would be one too many.
    if (system_.RuntimeRunning(javaHome_)) {
        Await(Awaiting::OtherLaunch);
        if (!waitsAlone_) {
            // Its splash went with it: this launcher waits alone now.
            waitsAlone_ = true;
            ShowSplashAtOnce();
        }
        return;
    }
    std::string folder;
    try {
        Log("Application Starting: the other launcher has let go");
        folder = system_.LauncherDirectory();
    } catch (...) {
        Await(Awaiting::OtherLaunch);
        throw;
    }
    // The launch gets a whole wait of its own, not what the other one left.
    Launch(folder, Awaiting::OtherLaunch, true);
}

void LauncherRun::ApplicationEnded(std::uint32_t exitCode) {
    // Its box must not lie under the splash, and nothing ticks behind it.
    display_.StopTimer();
    display_.HideSplash();
    const std::string how = "application ended with exit code " + ExitCodeText(exitCode);
    try {
        NotStarted("Application Not Started: the " + how);
    } catch (...) {
        // The wait ends all the same: the timer is off, and nothing else would end it.
        display_.ShowError(std::current_exception());
    }
    if (phase_ != Phase::Waiting) return; // closed while a box was open
    EndWait(how);
}

void LauncherRun::EndWait(const std::string& how) {
    // Tested again now, not at the start: support staff create it while a run waits.
    const bool keepOpen = system_.MarkerFileExists();
    Become(keepOpen ? Phase::KeptOpen : Phase::Ended, Awaiting::Nothing);
    system_.EndLine("End: " + how + (keepOpen ? std::string(", kept open with ") + texts::kMarkerFile : ", closed"));
    if (keepOpen) {
        display_.StopTimer();
        // Kept open for a look at the log: an always-on-top splash would lie over
        // the application and the launcher for good.
        display_.HideSplash();
        display_.ShowKeepOpenWarning();
    } else {
        display_.CloseWindow();
    }
}

void LauncherRun::ListWindowsClicked() {
    if (Over()) return;
    Search(true);
}

void LauncherRun::SendClicked() {
    if (Over()) return;
    system_.SendWakeUp();
}

void LauncherRun::End(const char* line) {
    if (Over()) return;
    Become(Phase::Ended, Awaiting::Nothing);
    system_.EndLine(line);
    display_.CloseWindow();
}

void LauncherRun::WindowNotMade() {
    if (Over()) return;
    Become(Phase::Ended, Awaiting::Nothing);
    system_.EndLine(texts::kWindowNotMadeEnd);
}

void LauncherRun::CloseClicked() { End("End: closed with \"close\""); }
void LauncherRun::CloseRequested() { End("End: closed by a close request"); }
void LauncherRun::SessionEnding() { End("End: the Windows session is ending"); }

} // namespace run
