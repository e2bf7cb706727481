// The launcher's run over random sequences of events, against a fake world whose
// answers are random too: the real search rules over a fake desktop whose
// windows appear, answer and vanish at random moments, a second launcher beside
// the first sharing the claim and the desktop, boxes and search pauses that
// deliver events as the real form does, and any call of the run's system or
// display that may fail failing at random. After every event the launcher's
// promises are checked; a failing sequence is shrunk and printed as a road.
#include "LauncherRun.h"
#include "LaunchTexts.h"
#include "SearchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

const char* const kHomes[] = {"C:\\jre", "C:\\jre2"};
constexpr int kOtherProgram = 900; // a Java program of C:\jre that is not the application
constexpr int kSequences = 100000;
constexpr int kMaxEvents = 60;

enum class KeyMode { Home1, Home2, Missing, EmptyHome, WrongType };
enum class LaunchMode { Accepted, Refused, Raises };

struct App {
    int pid;
    std::string home;
    bool alive = true;
    bool woken = false;
    bool answered = false;
    std::uint32_t exitCode = 0;
};

struct DesktopWindow {
    std::uintptr_t id;
    std::string className;
    int pid;
    bool present = true;
    // The search during which it appeared (its count), so a search knows what it listed.
    long appearedAt;
};

class Launcher;

// What both launchers share: the desktop, the applications, the claim, the files.
struct World {
    std::mt19937 rng;
    explicit World(unsigned seed) : rng(seed) {}

    KeyMode key = KeyMode::Home1;
    LaunchMode launch = LaunchMode::Accepted;
    bool artefactsRaise = false;
    bool splashFails = false;
    bool marker = false;
    // How often, in percent, any call that may fail does: chosen once per sequence.
    int faultPercent = 0;
    // A Java program of the first runtime that is not the application runs.
    bool otherProgramRuns = false;
    bool answered = false; // the acknowledgement library's answer: global, never reset
    // -1: free; 99: held by a launcher outside the test; otherwise the launcher's index.
    int claimHolder = -1;
    std::vector<App> apps;
    std::vector<DesktopWindow> windows;
    std::uintptr_t nextWindow = 1;
    int nextPid = 100;
    long clock = 0; // counts pauses: orders appearances against searches

    Launcher* launchers[2] = {nullptr, nullptr};
    int depth = 0;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // A call that may fail, failing now and then.
    void MayFail(const char* what) {
        if (faultPercent > 0 && Chance(faultPercent)) throw std::runtime_error(std::string("fault in ") + what);
    }

    App* AppOf(int pid) {
        for (App& a : apps)
            if (a.pid == pid) return &a;
        return nullptr;
    }
    std::string HomeOf(int pid) {
        if (pid == kOtherProgram) return kHomes[0];
        const App* app = AppOf(pid);
        return app ? app->home : "";
    }

    void AddWindow(int pid) {
        static const char* const kClasses[] = {search::kSplashClass, search::kSunFrameClass, search::kAwtFrameClass,
                                               search::kSunDialogClass};
        windows.push_back({nextWindow++, kClasses[Pick(4)], pid, true, clock});
    }

    // One thing that happens on the desktop by itself.
    void Happen();
    // Inside a pause or a box of launcher `inside`: the desktop, the other launcher, and
    // what the real form delivers there.
    void Meanwhile(int inside, bool box);
};

// How often the sequences met each road (TESMIRO_RUN_SURVEY prints it): a driver
// that never reaches a road proves nothing about it.
struct Reached {
    long launches = 0, retries = 0, handOvers = 0, keptOpen = 0, appEndedBoxes = 0, keptOpenLaunches = 0,
         endsInAPause = 0, ticks101 = 0, faults = 0, errorsAfterALaunch = 0, earlyAnswers = 0, waitsAlone = 0,
         windowsNotMade = 0;
} g_reached;

std::string Describe(const std::vector<std::string>& events) {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
}

// A shrunk sequence as a row of the road table (LauncherRunTest.cpp): its events,
// with the world's seed for the random answers the row's script must then give.
std::string AsRoadRow(const std::string& broken, const std::vector<std::string>& events, unsigned worldSeed) {
    std::string row = "{\"" + broken + "\", nullptr /* world seed " + std::to_string(worldSeed) + " */, {\"show\"";
    for (const std::string& e : events) row += ", \"" + e + "\"";
    return row + "}, {/* calls */}, Phase::/* ... */},";
}

// One launcher process: its run and the system side it sees.
class Launcher final : public run::System, public run::Display {
public:
    Launcher(World& world, int index) : world_(world), index_(index), run_(*this, *this) {}

    World& world_;
    const int index_;
    run::LauncherRun run_;
    bool shown = false;
    std::vector<std::string> violations;
    std::vector<std::string> held; // events kept by a search, delivered after the event in hand
    std::vector<std::string> log;

    // What the world sees of it.
    bool closed = false;     // its window closed: the process ends
    bool closingLine = false;
    int closingLines = 0, keptOpenLines = 0;
    bool timerOn = false;
    bool splashVisible = false;
    bool splashEverShown = false;
    // The diagnosis file's lines, and how often it was opened.
    std::vector<std::string> recorded;
    int fileOpens = 0;
    int watchedPid = 0;      // the process of the last accepted launch, until its end is seen
    bool ownLaunchOpen = false; // an accepted launch neither answered nor seen ended
    bool refusedClaim = false;  // the last start was refused the claim
    std::string context;        // the event in hand: show, start, tick, ...
    bool splashRaisedThisTick = false;
    bool searchedThisTick = false;
    int boxes = 0;              // boxes open now
    bool showRaised = false;    // the show's start raised an error that reached the display
    bool acceptedInShow = false; // the show's start had a launch accepted
    // The tick a hand-over that ends the wait at the next tick was made at (-1: none).
    int pendingHandOver = -1;
    // The answer came while the own launch had no window raised yet: its tick.
    int earlyAnswerTick = -1;
    // Ticks since a launch made after the other launcher let go.
    int ticksSinceRetry = -1;
    bool claimGrantedWhileOther = false;
    bool appEndedBoxShown = false; // the application-ended box (or the error in its place)
    bool appEndedBoxFailed = false;
    bool timerFailed = false;
    bool windowNotMade = false;
    int accepted = 0;             // launches accepted

    void Violation(const std::string& what) {
        if (std::getenv("TESMIRO_RUN_TRACE"))
            std::fprintf(stderr, "violation %s: phase %d awaiting %d ticks %d context %s\n", what.c_str(),
                         static_cast<int>(run_.phase()), static_cast<int>(run_.awaiting()), run_.ticks(), context.c_str());
        violations.push_back(what);
    }
    void NotAfterTheEnd(const char* what) {
        if (closingLine) Violation(std::string(what) + " after the end line");
    }

    // What the run shows and does
    class Key final : public run::RuntimeKey {
    public:
        Key(World& world, KeyMode mode) : world_(world), mode_(mode) {}
        std::vector<std::string> ValueNames() override {
            world_.MayFail("ValueNames");
            if (mode_ == KeyMode::WrongType) return {"Bad", "JavaHome"};
            return {"JavaHome"};
        }
        std::string ReadString(const std::string& name) override {
            world_.MayFail("ReadString");
            if (name == "Bad") throw std::runtime_error("Invalid data type for 'Bad'");
            if (mode_ == KeyMode::EmptyHome) return "";
            return mode_ == KeyMode::Home2 ? kHomes[1] : kHomes[0];
        }

    private:
        World& world_;
        KeyMode mode_;
    };
    std::unique_ptr<run::RuntimeKey> OpenRuntimeKey() override {
        NotAfterTheEnd("registry");
        world_.MayFail("OpenRuntimeKey");
        if (world_.key == KeyMode::Missing) return nullptr;
        return std::make_unique<Key>(world_, world_.key);
    }
    std::string LauncherDirectory() override {
        world_.MayFail("LauncherDirectory");
        return "C:\\app\\";
    }
    bool MarkerFileExists() noexcept override { return world_.marker; }
    void ClearLog() override {
        NotAfterTheEnd("ClearLog");
        world_.MayFail("ClearLog");
        log.clear();
    }
    void RecordLine(const std::string& line) noexcept override {
        NotAfterTheEnd(("Recorded " + line).c_str());
        recorded.push_back(line);
    }
    void OpenDiagnosisFile() noexcept override {
        ++fileOpens;
        if (context != "show") Violation("the diagnosis file opened outside the first start");
    }
    void Log(const std::string& line) override {
        NotAfterTheEnd(("Log " + line).c_str());
        if (recorded.empty() || recorded.back() != line) Violation("a log line not in the diagnosis file first: " + line);
        world_.MayFail("Log");
        log.push_back(line);
        if (line.rfind("ExecuteFile ", 0) == 0) launchTried_ = launchAccepted_ = splashFailedSinceLaunch_ = false;
        if (line == "Application Starting: another launcher has started it") refusedClaim = true;
        if (line == "Application Starting: the other launcher has let go") ++g_reached.retries;
    }
    void SendWakeUp() override {
        NotAfterTheEnd("Send");
        world_.MayFail("SendWakeUp");
    }
    // The wait's end line: why it ended must be true, and the first reason there was.
    void WaitEnded(const std::string& how) {
        const std::string handedOver = "handed over at tick ";
        if (how.rfind(handedOver, 0) == 0) {
            const int tick = std::stoi(how.substr(handedOver.size()));
            if (tick != pendingHandOver) Violation("an end line that names another hand-over tick: " + how);
            if (ownLaunchOpen) Violation("handed over before a window of the launched process came forward");
        } else if (how == "nothing launched") {
            if (ownLaunchOpen) Violation("\"nothing launched\" while a launch is awaited");
        } else if (how.rfind("tick ", 0) == 0) {
            if (how != "tick " + std::to_string(run::kEndingTick) || run_.ticks() != run::kEndingTick)
                Violation("an end at another tick than the last: " + how);
            if (ticksSinceRetry >= 0 && ticksSinceRetry != run::kEndingTick)
                Violation("the wait of a launch after the other launcher let go is not a whole one");
        } else if (how.rfind("application ended with exit code ", 0) == 0) {
            if (!appEndedBoxShown) Violation("the application's end not told in a box");
        } else if (how == "the wait's timer could not be started") {
            if (!timerFailed) Violation("an end for a timer that started");
        } else {
            Violation("a wait ended for no known reason: " + how);
        }
        if (context == "tick" && pendingHandOver >= 0 && how.rfind(handedOver, 0) != 0)
            Violation("a hand-over not the end's reason: " + how);
    }
    void EndLine(const std::string& line) noexcept override {
        NotAfterTheEnd(("End line " + line).c_str());
        if (line.rfind("End: tick " + std::to_string(run::kEndingTick), 0) == 0) ++g_reached.ticks101;
        if (world_.depth > 0) ++g_reached.endsInAPause;
        const std::string keptOpen = ", kept open with abc.txt", closed = ", closed";
        auto endsWith = [&](const std::string& tail) {
            return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (line == texts::kWindowNotMadeEnd) {
            // Its own end, also after a kept-open line: the process ends after all.
            ++closingLines;
            closingLine = true;
            if (!windowNotMade) Violation("an end for a window that was made");
        } else if (endsWith(keptOpen)) {
            ++g_reached.keptOpen;
            ++keptOpenLines;
            if (!world_.marker) Violation("kept open without the marker file");
            WaitEnded(line.substr(5, line.size() - 5 - keptOpen.size()));
        } else {
            ++closingLines;
            closingLine = true;
            if (endsWith(closed)) {
                if (keptOpenLines > 0) Violation("a wait that ended twice");
                WaitEnded(line.substr(5, line.size() - 5 - closed.size()));
            } else if (line != "End: closed with \"close\"" && line != "End: closed by a close request" &&
                       line != "End: the Windows session is ending") {
                Violation("an end line of no known kind: " + line);
            }
        }
        // The wait is over: nothing is awaited any more.
        ownLaunchOpen = false;
        pendingHandOver = -1;
    }
    void RestoreWindow() noexcept override { NotAfterTheEnd("RestoreWindow"); }
    void MinimiseWindow() noexcept override { NotAfterTheEnd("MinimiseWindow"); }
    void ShowMessage(const std::string& text) override {
        NotAfterTheEnd(("Box " + text).c_str());
        const bool appEnded = text.rfind("Application Not Started: the application ended", 0) == 0;
        if (appEnded && splashVisible) Violation("the application-ended box under the splash");
        try {
            world_.MayFail("ShowMessage");
        } catch (...) {
            // Told by the error box in its place.
            appEndedBoxFailed = appEnded;
            throw;
        }
        if (appEnded) {
            ++g_reached.appEndedBoxes;
            appEndedBoxShown = true;
        }
        Box();
    }
    void ShowKeepOpenWarning() override {
        NotAfterTheEnd("keep-open warning");
        world_.MayFail("ShowKeepOpenWarning");
        Box();
    }
    void ShowError(const std::exception_ptr&) noexcept override {
        NotAfterTheEnd("error box");
        if (context == "show" && ownLaunchOpen) ++g_reached.errorsAfterALaunch;
        if (appEndedBoxFailed) appEndedBoxShown = true;
        appEndedBoxFailed = false;
        Box();
    }
    void StartTimer() override {
        NotAfterTheEnd("StartTimer");
        // The window made with the timer cannot be: its error is shown, and it goes.
        if (WindowFails()) {
            Box();
            WindowNotMade();
            return;
        }
        try {
            world_.MayFail("StartTimer");
        } catch (...) {
            timerFailed = true;
            throw;
        }
        timerOn = true;
    }
    void StopTimer() noexcept override { timerOn = false; }
    // The launcher window fails to be made where it is made late: for the timer, or for the first show.
    bool WindowFails() { return !closed && world_.faultPercent > 0 && world_.Chance(world_.faultPercent); }
    void WindowNotMade() {
        windowNotMade = true;
        ++g_reached.windowsNotMade;
        run_.WindowNotMade();
        // The window closes itself, with exit code 1.
        CloseWindow();
    }
    void ShowSplash() override {
        NotAfterTheEnd("ShowSplash");
        if (world_.splashFails || (world_.faultPercent > 0 && world_.Chance(world_.faultPercent))) {
            splashRaisedThisTick = splashFailedSinceLaunch_ = true;
            throw std::runtime_error("Out of system resources");
        }
        // The run is the one that knows the splash is up: it shows it once.
        if (splashEverShown) Violation("the splash shown again");
        splashEverShown = splashVisible = true;
    }
    void HideSplash() noexcept override { splashVisible = false; }
    void CloseWindow() noexcept override {
        closed = true;
        timerOn = false;
        splashVisible = false;
        held.clear();
    }

    search::Outcome Search(const std::string& javaHome, bool verbose, run::Display* splashDue,
                           const search::Memory& memory) override;

    bool RuntimeRunning(const std::string& javaHome) noexcept override {
        if (javaHome.empty()) return false;
        if (javaHome == kHomes[0] && world_.otherProgramRuns) return true;
        for (const App& a : world_.apps)
            if (a.alive && a.home == javaHome) return true;
        return false;
    }
    bool TakeClaim() noexcept override {
        NotAfterTheEnd("TakeClaim");
        if (world_.claimHolder != -1 && world_.claimHolder != index_) return false;
        world_.claimHolder = index_;
        if (run_.awaiting() == run::Awaiting::OtherLaunch && context == "tick") claimGrantedWhileOther = true;
        return true;
    }
    void ReleaseClaim() noexcept override {
        if (world_.claimHolder == index_) world_.claimHolder = -1;
        else Violation("released a claim it did not hold");
    }
    void WriteArtefacts(const std::string&, const std::string&) override {
        NotAfterTheEnd("artefacts");
        // Only later manual starts use them: the launch never waits for them.
        if (!launchTried_) Violation("artefacts before the launch");
        if (launchAccepted_ && !splashVisible && !splashFailedSinceLaunch_ &&
            (run_.phase() == run::Phase::Starting || run_.phase() == run::Phase::Waiting))
            Violation("no splash with a launch the run waits for");
        launchTried_ = false;
        world_.MayFail("WriteArtefacts");
        if (world_.artefactsRaise) throw std::runtime_error("File access denied");
    }
    run::LaunchOutcome Launch(const std::string& program, const std::string& params, const std::string&) override;

    bool LaunchedProcessEnded(std::uint32_t& exitCode) noexcept override {
        const App* app = world_.AppOf(watchedPid);
        if (!app || app->alive) return false;
        exitCode = app->exitCode;
        watchedPid = 0;
        // Ended well while the answer had come: the answer is the hand-over.
        if (ownLaunchOpen && exitCode == 0 && earlyAnswerTick >= 0) pendingHandOver = earlyAnswerTick;
        ownLaunchOpen = false;
        earlyAnswerTick = -1;
        return true;
    }

    // Events of this launcher.
    void Play(const std::string& event) {
        // Once closed, the process ends when its queue is empty: only clicks queued
        // before that still arrive.
        if (closed && event != "start" && event != "list" && event != "send" && event != "close") return;
        if ((event == "show") == shown) return; // shown once, and nothing happens before
        if (event == "tick" && !timerOn) return; // a stopped timer delivers nothing
        if (event == "tick" && inTick_) return;  // nor a tick inside its own tick's box
        const std::string outer = context;
        context = event;
        const bool topLevel = outer.empty() && world_.depth == 0;
        try {
            if (event == "show") {
                shown = true;
                try {
                    run_.Shown();
                } catch (...) {
                    showRaised = true;
                    acceptedInShow = accepted > 0;
                    if (fileOpens != 1) Violation("the first start over without the diagnosis file opened once");
                    throw;
                }
                acceptedInShow = accepted > 0;
                if (fileOpens != 1) Violation("the first start over without the diagnosis file opened once");
                if (WindowFails()) WindowNotMade();
            } else if (event == "tick") {
                struct InTick {
                    bool& flag;
                    ~InTick() { flag = false; }
                } inTick{inTick_ = true};
                splashRaisedThisTick = searchedThisTick = claimGrantedWhileOther = false;
                if (run_.phase() == run::Phase::Waiting && ticksSinceRetry >= 0) ++ticksSinceRetry;
                // Waiting for another launcher's application, that one's splash is shown.
                const bool ownSplashDue = run_.awaiting() != run::Awaiting::OtherLaunch;
                const bool handOverDue = pendingHandOver >= 0 && run_.phase() == run::Phase::Waiting;
                run_.Tick();
                if (handOverDue && keptOpenLines == 0 && closingLines == 0)
                    Violation("a hand-over that did not end the wait at the next tick");
                if (topLevel && ownSplashDue && searchedThisTick && !closed && !splashVisible &&
                    !splashRaisedThisTick && run_.phase() == run::Phase::Waiting)
                    Violation("a tick searched without the splash, which it did not fail to show");
                if (topLevel && claimGrantedWhileOther && run_.awaiting() == run::Awaiting::OtherLaunch &&
                    run_.phase() == run::Phase::Waiting) {
                    ++g_reached.waitsAlone;
                    if (!splashVisible && !splashRaisedThisTick)
                        Violation("waits alone for the application without its splash");
                }
            } else if (event == "start") {
                refusedClaim = false;
                // The start clears what was found: it decides anew.
                if (run_.phase() == run::Phase::Waiting && !closingLine) pendingHandOver = -1;
                run_.StartClicked();
            } else if (event == "list") {
                run_.ListWindowsClicked();
            } else if (event == "send") {
                run_.SendClicked();
            } else if (event == "close") {
                run_.CloseClicked();
            } else if (event == "closeRequest") {
                run_.CloseRequested();
            } else if (event == "sessionEnd") {
                run_.SessionEnding();
            }
        } catch (const std::exception& e) {
            // The default display: a box, whose loop delivers what a box does.
            if (closingLine) Violation(std::string("an error after the end line: ") + e.what());
            if (std::string(e.what()).rfind("fault in ", 0) == 0) ++g_reached.faults;
            Box();
        }
        context = outer;
        Check();
    }

    void DeliverHeld() {
        while (!held.empty() && !closed) {
            const std::string event = held.front();
            held.erase(held.begin());
            Play(event);
        }
    }

    void Box() {
        if (closingLine) Violation("a box after the end line");
        ++boxes;
        world_.Meanwhile(index_, true);
        --boxes;
    }

    // The promises that hold whenever no event of this launcher is in hand.
    void Check() {
        if (!context.empty() || !shown) return;
        const run::Phase phase = run_.phase();
        const bool waits = phase == run::Phase::Waiting;
        // The claim is held exactly while the run awaits its own launch.
        const bool ownAwaited = ownLaunchOpen && waits;
        if ((world_.claimHolder == index_) != ownAwaited)
            Violation(ownAwaited ? "the claim not held while its own launch is awaited"
                                 : phase == run::Phase::KeptOpen ? "the claim held while kept open"
                                 : phase == run::Phase::Ended    ? "the claim held after the end"
                                                                 : "the claim held with no launch of its own awaited");
        // An accepted launch is awaited until the wait ends, with the timer running.
        if (ownLaunchOpen && !waits && phase != run::Phase::Ended) Violation("an accepted launch left unwatched");
        if (waits && !timerOn && boxes == 0) Violation("a wait without its timer");
        if (phase == run::Phase::Starting) Violation("a start that never ended");
        // Kept open only by the marker file at the wait's end, or an error before any launch.
        if (phase == run::Phase::KeptOpen && keptOpenLines == 0 && !(showRaised && !acceptedInShow))
            Violation("kept open for no reason");
        // The splash is up only while the run starts or waits.
        if (splashVisible && !waits) Violation("the splash up while the run does not wait");
        if (closingLines > 1) Violation("two closing end lines");
        if (keptOpenLines > 1) Violation("two kept-open end lines");
        if ((phase == run::Phase::Ended) != (closingLines == 1)) Violation("an end without its one end line");
        if (timerOn && phase != run::Phase::Waiting) Violation("the timer runs while the run does not wait");
        if (phase == run::Phase::Waiting && run_.ticks() > run::kEndingTick)
            Violation("tick 102 while waiting");
    }

    bool inTick_ = false;
    // When this launcher's last search began (World::clock).
    long searchStartedAt_ = 0;
    // Since the last "ExecuteFile" line: the launch was tried, and accepted; its splash failed.
    bool launchTried_ = false, launchAccepted_ = false, splashFailedSinceLaunch_ = false;
};

class FakeDesktop final : public search::SearchDesktop {
public:
    // splash: the display the run handed the search for its splash, or null.
    FakeDesktop(World& world, Launcher& launcher, std::vector<size_t> windows, run::Display* splash)
        : world_(world), launcher_(launcher), windows_(std::move(windows)), splash_(splash) {}
    std::string TitleNow(size_t i) override { return world_.windows[windows_[i]].present ? "Title" : ""; }
    void BeginHandOver(size_t) override {}
    void SendWakeUp() override {
        launcher_.NotAfterTheEnd("wake-up");
        // The wake-up's socket may not open.
        world_.MayFail("wake-up");
        for (App& a : world_.apps)
            if (a.alive) a.woken = true;
    }
    void Pause(unsigned) override {
        ++world_.clock;
        world_.Meanwhile(launcher_.index_, false);
    }
    bool Answered() override { return world_.answered; }
    void Raise(size_t i) override {
        launcher_.NotAfterTheEnd("Raise");
        lastRaised = world_.windows[windows_[i]].pid;
    }
    void PlaceBehind(size_t, size_t front) override {
        launcher_.NotAfterTheEnd("PlaceBehind");
        if (world_.windows[windows_[front]].pid != lastRaised)
            launcher_.Violation("a window put behind one that was not raised last");
    }
    // The system logs a search's lines: the file first, then the log box.
    void Log(const std::string& line) override {
        launcher_.RecordLine(line);
        launcher_.Log(line);
    }
    bool ShowSplash() override {
        if (splash_ != &launcher_) {
            launcher_.Violation("a splash shown in a search that was not handed the run's display");
            return false;
        }
        try {
            splash_->ShowSplash();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    bool Ending() override { return launcher_.closed; }
    int lastRaised = 0;

private:
    World& world_;
    Launcher& launcher_;
    std::vector<size_t> windows_;
    run::Display* splash_;
};

search::Outcome Launcher::Search(const std::string& javaHome, bool verbose, run::Display* splashDue,
                                 const search::Memory& memory) {
    NotAfterTheEnd("search");
    if (context == "tick") searchedThisTick = true;
    std::vector<size_t> indices;
    std::vector<search::ListedWindow> listed;
    for (size_t i = 0; i < world_.windows.size(); ++i) {
        const DesktopWindow& w = world_.windows[i];
        if (!w.present) continue;
        indices.push_back(i);
        // With no runtime known, any process of a Java runtime's programs counts.
        const bool runtime = javaHome.empty() ? !world_.HomeOf(w.pid).empty() : world_.HomeOf(w.pid) == javaHome;
        listed.push_back({w.id, w.className, !search::IsJavaToolkitClass(w.className) || runtime,
                          watchedPid != 0 && w.pid == watchedPid});
    }
    const bool answeredAtStart = world_.answered;
    searchStartedAt_ = ++world_.clock;
    const int tick = run_.ticks();
    const bool waits = run_.phase() == run::Phase::Starting || run_.phase() == run::Phase::Waiting;
    FakeDesktop desktop(world_, *this, indices, splashDue);
    const search::Outcome outcome = search::Search(listed, verbose, desktop, memory, splashDue != nullptr);
    if (closingLine) return outcome;
    if (outcome.splashShown && !splashVisible && run_.phase() != run::Phase::KeptOpen)
        Violation("a splash the search says it showed is not up");
    // The application's windows of the runtime that were there throughout the search.
    bool throughout = false, launchedThroughout = false;
    for (size_t k = 0; k < indices.size(); ++k) {
        const DesktopWindow& w = world_.windows[indices[k]];
        const bool runtime = javaHome.empty() ? !world_.HomeOf(w.pid).empty() : world_.HomeOf(w.pid) == javaHome;
        if (!w.present || !listed[k].application || !runtime) continue;
        throughout = true;
        launchedThroughout = launchedThroughout || listed[k].launched;
    }
    // The answer is global and stays: every poll after it answers.
    if (answeredAtStart && throughout && !outcome.found) Violation("an answered window of the runtime not handed over");
    if (outcome.found && launchedThroughout && desktop.lastRaised != watchedPid)
        Violation("another program's window raised after the launched application's");
    if (outcome.found) {
        ++g_reached.handOvers;
        const bool launchedRaised = watchedPid != 0 && desktop.lastRaised == watchedPid;
        if (waits && ownLaunchOpen && !launchedRaised) {
            // Another program answered for it: the run searches on for its own window.
            if (earlyAnswerTick < 0) {
                earlyAnswerTick = tick;
                ++g_reached.earlyAnswers;
            }
        } else if (waits) {
            ownLaunchOpen = false;
            earlyAnswerTick = -1;
            pendingHandOver = tick;
        }
    }
    return outcome;
}

// The runtime's home from the program launched in it.
std::string RuntimeHomeOf(const std::string& program) {
    return program.substr(0, program.size() - std::string(texts::kJavaw).size());
}

run::LaunchOutcome Launcher::Launch(const std::string& program, const std::string&, const std::string&) {
    NotAfterTheEnd("Launch");
    if (world_.claimHolder != index_) Violation("a launch without the claim");
    if (log.size() < 1 || log.back().rfind("ExecuteFile " + program, 0) != 0)
        Violation("a launch that does not follow its ExecuteFile line");
    const bool retry = context == "tick";
    if (context != "show" && context != "start" && !retry) Violation("a launch from " + context);
    if (retry && (log.size() < 2 || log[log.size() - 2] != "Application Starting: the other launcher has let go"))
        Violation("a tick launched without being refused the claim first");
    if (retry && !refusedClaim) Violation("a retry without a refused start");
    if (retry && ownLaunchOpen) Violation("a retry while its own launch is awaited");
    if (retry && RuntimeRunning(RuntimeHomeOf(program))) Violation("a retry while an application of the runtime runs");
    launchTried_ = true;
    // A second application while an answered one of the runtime runs, its window
    // listed before this launcher's last search began.
    if (context != "start")
        for (const DesktopWindow& w : world_.windows) {
            const App* app = world_.AppOf(w.pid);
            if (w.present && app && app->alive && app->answered && app->home + texts::kJavaw == program &&
                w.appearedAt < searchStartedAt_)
                Violation("a second application launched while an answered one runs");
        }
    world_.MayFail("Launch");
    if (world_.launch == LaunchMode::Raises) throw std::runtime_error("The system cannot find the file specified");
    if (world_.launch == LaunchMode::Refused) return {false, "Application Not Started: refused (2)"};
    ++g_reached.launches;
    ++accepted;
    if (run_.phase() == run::Phase::KeptOpen) ++g_reached.keptOpenLaunches;
    App app;
    app.pid = world_.nextPid++;
    app.home = RuntimeHomeOf(program);
    world_.apps.push_back(app);
    watchedPid = app.pid;
    launchAccepted_ = true;
    ownLaunchOpen = run_.phase() != run::Phase::KeptOpen;
    earlyAnswerTick = -1;
    if (ownLaunchOpen) pendingHandOver = -1;
    if (retry) ticksSinceRetry = 0;
    refusedClaim = false;
    return {true, ""};
}

void World::Happen() {
    switch (Pick(12)) {
    case 0: key = static_cast<KeyMode>(Pick(5)); break;
    case 1: launch = static_cast<LaunchMode>(Pick(10) < 7 ? 0 : 1 + Pick(2)); break;
    case 2: artefactsRaise = Chance(20); splashFails = Chance(15); break;
    case 3: marker = !marker; break;
    case 4: claimHolder = claimHolder == -1 ? 99 : claimHolder == 99 ? -1 : claimHolder; break;
    case 5: case 6: { // an application shows a window
        std::vector<int> alive;
        for (const App& a : apps)
            if (a.alive) alive.push_back(a.pid);
        if (!alive.empty()) AddWindow(alive[Pick(static_cast<int>(alive.size()))]);
        break;
    }
    case 7: case 8: // a woken application answers
        for (App& a : apps)
            if (a.alive && a.woken && !a.answered && Chance(60)) {
                a.answered = answered = true;
                break;
            }
        break;
    case 9: { // an application ends, its windows with it
        for (App& a : apps)
            if (a.alive && Chance(50)) {
                static const std::uint32_t kCodes[] = {0, 1, 0xC0000005u, 259};
                a.alive = false;
                a.exitCode = kCodes[Pick(4)];
                for (DesktopWindow& w : windows)
                    if (w.pid == a.pid) w.present = false;
                break;
            }
        break;
    }
    case 10:
        otherProgramRuns = true;
        AddWindow(kOtherProgram);
        break;
    case 11:
        for (DesktopWindow& w : windows)
            if (w.present && Chance(30)) {
                w.present = false;
                break;
            }
        break;
    }
}

void World::Meanwhile(int inside, bool box) {
    if (depth > 1 || !Chance(box ? 70 : 25)) return;
    ++depth;
    Launcher& self = *launchers[inside];
    const int n = 1 + Pick(2);
    for (int i = 0; i < n; ++i) {
        const int what = Pick(10);
        Launcher* other = launchers[1 - inside];
        if (what < 4) {
            Happen();
        } else if (what < 6 && other && other->shown && depth == 1) {
            static const char* const kOther[] = {"tick", "tick", "start", "closeRequest"};
            other->Play(kOther[Pick(4)]);
            other->DeliverHeld();
        } else if (box) {
            // A box's loop runs ticks (while the timer runs), close requests and the session's end.
            static const char* const kInBox[] = {"tick", "tick", "closeRequest", "sessionEnd"};
            self.Play(kInBox[Pick(4)]);
        } else if (what == 9) {
            self.Play("sessionEnd"); // not held: the system sends it
        } else {
            static const char* const kHeld[] = {"tick", "start", "list", "close", "closeRequest", "send"};
            self.held.push_back(kHeld[Pick(6)]);
        }
    }
    --depth;
}

// One sequence: the first launcher's show, then the events given; the world's
// randomness comes from the seed.
std::vector<std::string> Replay(const std::vector<std::string>& events, unsigned seed, bool whole = false) {
    World world(seed);
    // Half the sequences without faults, so that long roads are met too.
    static const int kFaultPercents[] = {0, 0, 2, 8};
    world.faultPercent = kFaultPercents[world.Pick(4)];
    Launcher a(world, 0), b(world, 1);
    world.launchers[0] = &a;
    world.launchers[1] = &b;
    auto play = [&](Launcher& l, const std::string& e) {
        l.Play(e);
        l.DeliverHeld();
    };
    play(a, "show");
    for (const std::string& e : events) {
        if (e == "tick20")
            for (int i = 0; i < 20; ++i) play(a, "tick");
        else if (e.rfind("B.", 0) == 0) play(b, e.substr(2));
        else if (e == "world") world.Happen();
        else play(a, e);
        a.Check();
        b.Check();
        if (!whole && (!a.violations.empty() || !b.violations.empty())) break;
    }
    std::vector<std::string> found = a.violations;
    for (const std::string& v : b.violations) found.push_back("second launcher: " + v);
    return found;
}

std::vector<std::string> RandomEvents(std::mt19937& rng) {
    // tick20: twenty ticks in a row, so that sequences reach the 101st tick.
    static const char* const kEvents[] = {"tick", "tick", "tick", "tick20", "tick20", "world", "world", "world",
                                          "world", "start", "list", "close", "closeRequest", "sessionEnd",
                                          "B.show", "B.tick", "B.tick", "B.start", "send"};
    const int count = std::uniform_int_distribution<int>(1, kMaxEvents)(rng);
    std::vector<std::string> events;
    for (int i = 0; i < count; ++i) {
        const int k = std::uniform_int_distribution<int>(0, sizeof kEvents / sizeof kEvents[0] - 1)(rng);
        // The ending events are rarer, so that sequences live long enough to meet.
        if ((k >= 11 && k <= 13) && std::uniform_int_distribution<int>(0, 5)(rng) != 0) {
            events.push_back("tick");
            continue;
        }
        events.push_back(kEvents[k]);
    }
    return events;
}

// The kind of a broken rule: its text without the line it names.
std::string KindOf(const std::string& violation) {
    const size_t quote = violation.find('"');
    return quote == std::string::npos ? violation : violation.substr(0, quote) + "...";
}

bool Breaks(const std::vector<std::string>& events, unsigned seed, const std::string& kind) {
    if (kind.empty()) return !Replay(events, seed).empty();
    for (const std::string& v : Replay(events, seed, true))
        if (KindOf(v) == kind) return true;
    return false;
}

// The shortest sequence that still breaks a rule (of the kind given), one event removed at a time.
std::vector<std::string> Shrink(std::vector<std::string> events, unsigned seed, const std::string& kind = "") {
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < events.size(); ++i) {
            std::vector<std::string> fewer = events;
            fewer.erase(fewer.begin() + static_cast<long>(i));
            if (Breaks(fewer, seed, kind)) {
                events = fewer;
                shorter = true;
                break;
            }
        }
    }
    return events;
}

unsigned FirstSeed() {
    const char* given = std::getenv("TESMIRO_RUN_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 0)) : 20261216u;
}

TEST(RunInvariants, HoldOverRandomSequencesOfEvents) {
    const unsigned first = FirstSeed();
    // TESMIRO_RUN_SURVEY: play every sequence and tell, for each rule broken, the
    // first sequence that broke it and how many did.
    const bool survey = std::getenv("TESMIRO_RUN_SURVEY") != nullptr;
    struct Broken {
        std::string kind;
        int firstSequence, count;
        std::string road;
    };
    std::vector<Broken> survey_;
    std::mt19937 sequences(first);
    for (int n = 0; n < kSequences; ++n) {
        const unsigned seed = sequences();
        const std::vector<std::string> events = RandomEvents(sequences);
        if (survey) {
            std::vector<std::string> kinds;
            for (const std::string& v : Replay(events, seed, true))
                if (std::find(kinds.begin(), kinds.end(), KindOf(v)) == kinds.end()) kinds.push_back(KindOf(v));
            for (const std::string& kind : kinds) {
                auto known =
                    std::find_if(survey_.begin(), survey_.end(), [&](const Broken& b) { return b.kind == kind; });
                if (known != survey_.end()) ++known->count;
                else survey_.push_back({kind, n + 1, 1, AsRoadRow(kind, Shrink(events, seed, kind), seed)});
            }
            continue;
        }
        const std::vector<std::string> broken = Replay(events, seed);
        if (broken.empty()) continue;
        const std::vector<std::string> shortest = Shrink(events, seed);
        const std::string what = Replay(shortest, seed).front();
        ADD_FAILURE() << "sequence " << n + 1 << " of seed " << first << " breaks: " << what
                      << "\n  shortest: show " << Describe(shortest) << "\n  as a road: " << AsRoadRow(what, shortest, seed)
                      << "\n  replay: TESMIRO_RUN_SEED=" << first;
        return;
    }
    if (survey)
        std::printf("reached: %ld launches, %ld retries after a refused claim, %ld hand-overs, %ld kept open, "
                    "%ld application-ended boxes, %ld launches while kept open, %ld ends inside a pause or box, "
                    "%ld ends at tick 101, %ld faults, %ld errors after a launch, %ld early answers, "
                    "%ld ticks waiting alone, %ld windows not made\n",
                    g_reached.launches, g_reached.retries, g_reached.handOvers, g_reached.keptOpen,
                    g_reached.appEndedBoxes, g_reached.keptOpenLaunches, g_reached.endsInAPause, g_reached.ticks101,
                    g_reached.faults, g_reached.errorsAfterALaunch, g_reached.earlyAnswers, g_reached.waitsAlone,
                    g_reached.windowsNotMade);
    for (const Broken& b : survey_)
        ADD_FAILURE() << b.kind << ": first at sequence " << b.firstSequence << ", " << b.count << " of " << kSequences
                      << "\n  as a road: " << b.road;
}

} // namespace
