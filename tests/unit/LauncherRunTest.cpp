// The launcher's run against a scripted system: each road is the events in and
// what the run did to the system, in order.
#include "LauncherRun.h"
#include "LaunchTexts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace {

const std::string kJre = "C:\\jre";
const std::string kFolder = "C:\\app\\";
const std::string kExecuteFile =
    "Log ExecuteFile C:\\jre\\bin\\javaw.exe -classpath LIB\\Zentrova.jar "
    "kardven.r3n.zentrova.application.Application  (in C:\\app\\)";
const std::string kLaunch = "Launch C:\\jre\\bin\\javaw.exe -classpath LIB\\Zentrova.jar "
                            "kardven.r3n.zentrova.application.Application " +
                            std::string(texts::kLaunchMode);

class FakeSystem final : public run::System, public run::Display {
public:
    // The runtime key: absent, or these values in enumeration order (type "dword": raises).
    bool keyExists = true;
    std::vector<std::pair<std::string, std::string>> values{{"JavaHome", kJre}};
    bool wrongTypedValue = false;
    // Answers in order; when a list runs out: nothing found, claim granted, marker absent.
    std::deque<bool> searches, claims, markers;
    bool launchAccepted = true;
    bool launchRaises = false;
    bool artefactsRaise = false;
    // Set once the launched process has ended.
    bool processEnded = false;
    std::uint32_t exitCode = 0;
    // Runs inside the next box, as a nested message loop would.
    std::function<void()> duringBox;
    // Runs inside the next search's pauses (only what a search does not hold: the session's end).
    std::function<void()> duringSearch;
    // The splash's construction raises this many times before it succeeds.
    int splashFailures = 0;
    // The run under test, for what its boxes and searches deliver.
    run::LauncherRun* run = nullptr;

    std::vector<std::string> calls;

    class Key final : public run::RuntimeKey {
    public:
        explicit Key(FakeSystem& s) : s_(s) {}
        std::vector<std::string> ValueNames() override {
            std::vector<std::string> names;
            for (const auto& v : s_.values) names.push_back(v.first);
            return names;
        }
        std::string ReadString(const std::string& name) override {
            if (s_.wrongTypedValue && name == "Bad") throw std::runtime_error("Invalid data type for 'Bad'");
            for (const auto& v : s_.values)
                if (v.first == name) return v.second;
            return "";
        }

    private:
        FakeSystem& s_;
    };

    std::unique_ptr<run::RuntimeKey> OpenRuntimeKey() override {
        if (!keyExists) return nullptr;
        return std::make_unique<Key>(*this);
    }
    std::string LauncherDirectory() override { return kFolder; }
    bool MarkerFileExists() noexcept override { return Next(markers, false); }
    void ClearLog() override { calls.push_back("ClearLog"); }
    // The diagnosis file: every line of the log box is in it first; opened how often,
    // and after how many calls.
    std::vector<std::string> recorded;
    int fileOpens = 0;
    size_t callsAtOpen = 0;
    void RecordLine(const std::string& line) noexcept override { recorded.push_back(line); }
    void OpenDiagnosisFile() noexcept override {
        ++fileOpens;
        callsAtOpen = calls.size();
    }
    void Log(const std::string& line) override {
        EXPECT_TRUE(!recorded.empty() && recorded.back() == line) << "not in the diagnosis file first: " << line;
        calls.push_back("Log " + line);
    }
    void EndLine(const std::string& line) noexcept override { calls.push_back(line); }
    void SendWakeUp() override { calls.push_back("WakeUp"); }
    void RestoreWindow() noexcept override { calls.push_back("Restore"); }
    void MinimiseWindow() noexcept override { calls.push_back("Minimise"); }
    void ShowMessage(const std::string& text) override {
        calls.push_back("Box " + text);
        if (auto nested = std::move(duringBox)) nested();
    }
    void ShowKeepOpenWarning() override { calls.push_back("Warning"); }
    void ShowError(const std::exception_ptr& error) noexcept override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            calls.push_back(std::string("Error ") + e.what());
        }
        if (auto nested = std::move(duringBox)) nested();
    }
    bool timerFails = false;
    void StartTimer() override {
        calls.push_back("StartTimer");
        if (timerFails) throw std::runtime_error("SetTimer failed");
    }
    void StopTimer() noexcept override { calls.push_back("StopTimer"); }
    void ShowSplash() override {
        calls.push_back("Splash");
        if (splashFailures > 0 && splashFailures--) throw std::runtime_error("Out of system resources");
    }
    void HideSplash() noexcept override { calls.push_back("HideSplash"); }
    void CloseWindow() noexcept override { calls.push_back("Close"); }
    // Searches that end in the quick give-up, in order; each search is told what it was given.
    std::deque<bool> givingUp;
    // Whether a search that finds raised a window of the launched process (else: yes).
    std::deque<bool> launchedRaised;
    std::vector<search::Memory> given;
    search::Outcome Search(const std::string& javaHome, bool verbose, run::Display* splashDue,
                           const search::Memory& memory) override {
        calls.push_back(std::string(verbose ? "ListWindows" : "Search") + (splashDue == this ? " splash" : splashDue ? " splash elsewhere" : "") +
                        (javaHome.empty() ? " no-home" : javaHome != kJre ? " for " + javaHome : ""));
        given.push_back(memory);
        if (auto nested = std::move(duringSearch)) nested();
        search::Outcome outcome;
        outcome.found = Next(searches, false);
        outcome.launchedRaised = outcome.found && Next(launchedRaised, true);
        outcome.memory = memory;
        if (Next(givingUp, false)) {
            outcome.memory.quickGiveUp = true;
            outcome.memory.waitedInFull.push_back(given.size());
        }
        return outcome;
    }
    // Whether the runtime runs, asked before a waiting launcher takes the claim.
    std::deque<bool> runtimeRunning;
    bool RuntimeRunning(const std::string&) noexcept override {
        const bool running = Next(runtimeRunning, false);
        if (running) calls.push_back("Runtime running");
        return running;
    }
    bool TakeClaim() noexcept override {
        const bool granted = Next(claims, true);
        calls.push_back(granted ? "Claim" : "Claim refused");
        return granted;
    }
    void ReleaseClaim() noexcept override { calls.push_back("Release"); }
    void WriteArtefacts(const std::string& javaHome, const std::string& folder) override {
        calls.push_back("Artefacts " + javaHome + " " + folder);
        if (artefactsRaise) throw std::runtime_error("File access denied");
    }
    run::LaunchOutcome Launch(const std::string& program, const std::string& params, const std::string&) override {
        calls.push_back("Launch " + program + " " + params);
        if (launchRaises) throw std::runtime_error("The system cannot find the file specified");
        if (launchAccepted) return {true, ""};
        return {false, "Application Not Started: refused (2)"};
    }
    bool LaunchedProcessEnded(std::uint32_t& code) noexcept override {
        if (!processEnded) return false;
        processEnded = false;
        code = exitCode;
        return true;
    }

private:
    static bool Next(std::deque<bool>& answers, bool otherwise) {
        if (answers.empty()) return otherwise;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// What a run did, with runs of the same call folded: "Splash", "Search x99".
std::vector<std::string> Folded(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    int repeats = 1;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (i + 1 < calls.size() && calls[i + 1] == calls[i]) {
            ++repeats;
            continue;
        }
        out.push_back(repeats > 1 ? calls[i] + " x" + std::to_string(repeats) : calls[i]);
        repeats = 1;
    }
    return out;
}

// The wait's ticks as events and calls: all of them, all but the last, a search
// in each but the last, and the end line of the last.
const std::string kEveryTick = "tick" + std::to_string(run::kEndingTick);
const std::string kAllButTheLastTick = "tick" + std::to_string(run::kEndingTick - 1);
const std::string kSearchEveryTick = "Search x" + std::to_string(run::kEndingTick - 1);
const std::string kEndAtTheLastTick = "End: tick " + std::to_string(run::kEndingTick);

// The start sequence's lines before its search, for the fake's default key.
const std::vector<std::string> kKeyRead = {
    "ClearLog", "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"C:\\jre\"",
    "Log JavaHome = \"C:\\jre\""};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The typical start up to the timer: the key, a search, the launch, the splash
// with it, then the artefacts.
const std::vector<std::string> kLaunched =
    Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                    "Artefacts C:\\jre C:\\app\\", "Minimise", "StartTimer"});

struct Road {
    const char* name;
    std::function<void(FakeSystem&)> script;
    // Events: show, tick, tickN (N ticks), start, list, close, closeRequest, sessionEnd,
    // and changes of the system between them: exit=N (the launched process ends).
    std::vector<std::string> events;
    std::vector<std::string> calls;
    run::Phase phase;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

void Play(run::LauncherRun& run, FakeSystem& system, const std::string& event) {
    if (event == "show") {
        try {
            run.Shown();
        } catch (const std::exception& e) {
            system.calls.push_back(std::string("Raised ") + e.what());
        }
    } else if (event.rfind("tick", 0) == 0) {
        const int n = event.size() > 4 ? std::stoi(event.substr(4)) : 1;
        for (int i = 0; i < n; ++i) {
            try {
                run.Tick();
            } catch (const std::exception& e) {
                system.calls.push_back(std::string("Raised ") + e.what());
            }
        }
    } else if (event == "start") {
        try {
            run.StartClicked();
        } catch (const std::exception& e) {
            system.calls.push_back(std::string("Raised ") + e.what());
        }
    } else if (event == "list") {
        run.ListWindowsClicked();
    } else if (event == "send") {
        run.SendClicked();
    } else if (event == "close") {
        run.CloseClicked();
    } else if (event == "closeRequest") {
        run.CloseRequested();
    } else if (event == "sessionEnd") {
        run.SessionEnding();
    } else if (event == "windowNotMade") {
        run.WindowNotMade();
    } else if (event.rfind("exit=", 0) == 0) {
        system.processEnded = true;
        system.exitCode = static_cast<std::uint32_t>(std::stoul(event.substr(5), nullptr, 0));
    } else if (event == "emptyHome") {
        system.values = {{"JavaHome", ""}};
    } else if (event == "secondRuntime") {
        system.values = {{"JavaHome", "C:\\jre2"}};
    } else if (event == "refuse") {
        system.launchAccepted = false;
    } else if (event == "noKey") {
        system.keyExists = false;
    } else if (event == "endInTheNextSearch") {
        system.duringSearch = [&] { run.SessionEnding(); };
    } else if (event == "found") {
        system.searches.push_back(true);
    } else if (event == "foundByATickInTheNextBox") {
        system.duringBox = [&] {
            system.searches.push_back(true);
            run.Tick();
        };
    } else {
        FAIL() << "no such event " << event;
    }
}

class Roads : public ::testing::TestWithParam<Road> {};

TEST_P(Roads, DoWhatTheRunDecides) {
    const Road& road = GetParam();
    FakeSystem system;
    if (road.script) road.script(system);
    run::LauncherRun run(system, system);
    system.run = &run;
    for (const std::string& event : road.events) Play(run, system, event);
    EXPECT_EQ(road.calls, Folded(system.calls));
    EXPECT_EQ(static_cast<int>(road.phase), static_cast<int>(run.phase()));
}

using run::Phase;

const Road kRoads[] = {
    // The window closes itself, with its own exit code: the run only ends, once.
    {"WindowNotMade", nullptr, {"show", "windowNotMade", "tick", "close", "windowNotMade"},
     Then(kLaunched, {"Release", texts::kWindowNotMadeEnd}), Phase::Ended},
    {"WindowNotMadeAfterTheEnd", nullptr, {"show", "close", "windowNotMade"},
     Then(kLaunched, {"Release", "End: closed with \"close\"", "Close"}), Phase::Ended},
    {"TypicalStart", [](FakeSystem& s) { s.searches = {false, true}; }, {"show", "tick", "tick"},
     Then(kLaunched, {"Search", "Release", "End: handed over at tick 1, closed", "Close"}), Phase::Ended},
    {"FoundAtTheStart", [](FakeSystem& s) { s.searches = {true}; }, {"show", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Found", "Minimise", "StartTimer",
                     "End: handed over at tick 0, closed", "Close"}),
     Phase::Ended},
    {"NoRuntimeKey", [](FakeSystem& s) { s.keyExists = false; }, {"show", "tick"},
     {"ClearLog", "Restore", "Box " + std::string(texts::kNoRuntimeMessage), "Log " + std::string(texts::kNoRuntimeLine),
      "Search splash no-home", "Log Application Path =C:\\app\\", "Log Application Not Started: JavaHome is empty",
      "Minimise", "StartTimer", "End: nothing launched, closed", "Close"},
     Phase::Ended},
    {"EmptyHome", [](FakeSystem& s) { s.values = {{"JavaHome", ""}}; }, {"show", "tick"},
     {"ClearLog", "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"\"", "Log JavaHome = \"\"",
      "Search splash no-home", "Log Application Path =C:\\app\\", "Restore",
      "Box Application Not Started: JavaHome is empty", "Log Application Not Started: JavaHome is empty",
      "Minimise", "StartTimer", "End: nothing launched, closed", "Close"},
     Phase::Ended},
    {"RefusedLaunch", [](FakeSystem& s) { s.launchAccepted = false; }, {"show", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Release",
                     "Restore", "Box Application Not Started: refused (2)", "Log Application Not Started: refused (2)",
                     "Artefacts C:\\jre C:\\app\\", "Minimise", "StartTimer", "End: nothing launched, closed", "Close"}),
     Phase::Ended},
    {"ClaimRefusedThenGranted", [](FakeSystem& s) { s.claims = {false, false, true}; }, {"show", "tick", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim refused",
                     "Log Application Starting: another launcher has started it", "Minimise", "StartTimer",
                     "Search", "Claim refused", "Search", "Claim",
                     "Log Application Starting: the other launcher has let go", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\"}),
     Phase::Waiting},
    {"Tick101", nullptr, {"show", kEveryTick},
     Then(kLaunched, {kSearchEveryTick, "Release", kEndAtTheLastTick + ", closed", "Close"}), Phase::Ended},
    {"Tick100StillWaits", nullptr, {"show", kAllButTheLastTick}, Then(kLaunched, {kSearchEveryTick}), Phase::Waiting},
    {"MarkerAtTheEndNotAtTheStart", [](FakeSystem& s) { s.markers = {false, true}; }, {"show", kEveryTick},
     Then(kLaunched, {kSearchEveryTick, "Release", kEndAtTheLastTick + ", kept open with abc.txt", "StopTimer", "HideSplash",
                      "Warning"}),
     Phase::KeptOpen},
    {"MarkerAtTheStartNotAtTheEnd", [](FakeSystem& s) { s.markers = {true, false}; }, {"show", kEveryTick},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "StartTimer", kSearchEveryTick, "Release",
                     kEndAtTheLastTick + ", closed", "Close"}),
     Phase::Ended},
    {"ACloseRequestDropsWhatWasHeld", nullptr, {"show", "tick", "closeRequest", "start", "tick", "list", "close"},
     Then(kLaunched, {"Search", "Release", "End: closed by a close request", "Close"}), Phase::Ended},
    {"TheSessionsEnd", nullptr, {"show", "sessionEnd", "closeRequest"},
     Then(kLaunched, {"Release", "End: the Windows session is ending", "Close"}), Phase::Ended},
    {"TheCloseLabel", [](FakeSystem& s) { s.markers = {false, true}; }, {"show", kEveryTick, "close"},
     Then(kLaunched, {kSearchEveryTick, "Release", kEndAtTheLastTick + ", kept open with abc.txt", "StopTimer", "HideSplash",
                      "Warning", "End: closed with \"close\"", "Close"}),
     Phase::Ended},
    {"AnErrorInTheRegistryKeepsItOpenWithoutTimer",
     [](FakeSystem& s) { s.values = {{"A", "1"}, {"Bad", ""}, {"JavaHome", kJre}}, s.wrongTypedValue = true; },
     {"show", "tick"},
     {"ClearLog", "Log Registry Key has has an Entry Called \"A\"  with a value of \"1\"",
      "HideSplash", "Raised Invalid data type for 'Bad'"},
     Phase::KeptOpen},
    // The artefacts come after the launch: their error is told, and the
    // application is waited for as on any road.
    {"AnErrorAfterTheLaunchIsToldAndTheWaitGoesOn",
     [](FakeSystem& s) { s.artefactsRaise = true, s.searches = {false, false, true}; }, {"show", "tick2", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "Error File access denied", "Minimise", "StartTimer",
                     "Search x2", "Release", "End: handed over at tick 2, closed", "Close"}),
     Phase::Ended},
    {"AnErrorAfterTheLaunchThenTheApplicationEnds", [](FakeSystem& s) { s.artefactsRaise = true; },
     {"show", "tick", "exit=1", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "Error File access denied", "Minimise", "StartTimer",
                     "Search", "Release", "StopTimer", "HideSplash", "Restore",
                     "Box Application Not Started: the application ended with exit code 1",
                     "Log Application Not Started: the application ended with exit code 1",
                     "End: application ended with exit code 1, closed", "Close"}),
     Phase::Ended},
    // Without ticks nothing would end the wait: it ends at once, the claim with it.
    {"ATimerThatCannotStartEndsTheWait", [](FakeSystem& s) { s.timerFails = true; }, {"show"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "Minimise", "StartTimer", "Error SetTimer failed", "Release",
                     "End: the wait's timer could not be started, closed", "Close"}),
     Phase::Ended},
    // Another program of the runtime answered before the launched application had a
    // window: the run searches on until that window is raised last.
    {"AnEarlyAnswerWaitsForTheLaunchedProcesssWindow",
     [](FakeSystem& s) { s.searches = {false, true, true, true}, s.launchedRaised = {false, false, true}; },
     {"show", "tick4"},
     Then(kLaunched, {"Search x3", "Release", "End: handed over at tick 3, closed", "Close"}), Phase::Ended},
    {"AnEarlyAnswerThenTheLaunchedProcessEndsWith0",
     [](FakeSystem& s) { s.searches = {false, true}, s.launchedRaised = {false}; }, {"show", "tick", "exit=0", "tick"},
     Then(kLaunched, {"Search", "Release", "End: handed over at tick 1, closed", "Close"}), Phase::Ended},
    {"AnEarlyAnswerAndNoWindowOfItsOwnUntilTick101",
     [](FakeSystem& s) {
         s.searches.assign(run::kEndingTick, true);
         s.searches[0] = false;
         s.launchedRaised.assign(run::kEndingTick - 1, false);
     },
     {"show", kEveryTick}, Then(kLaunched, {kSearchEveryTick, "Release", kEndAtTheLastTick + ", closed", "Close"}), Phase::Ended},
    // A tick inside the box of a later start hands the application over: that start
    // finds it, as its own search would have.
    {"AHandOverByATickInsideAStartsBoxStands", nullptr,
     {"show", "exit=0", "tick", "emptyHome", "foundByATickInTheNextBox", "start", "tick"},
     Then(kLaunched, {"Release", "Search", "ClearLog",
                      "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"\"",
                      "Log JavaHome = \"\"", "Search no-home", "Log Application Path =C:\\app\\", "Restore",
                      "Box Application Not Started: JavaHome is empty", "Search no-home",
                      "Log Application Not Started: JavaHome is empty", "End: handed over at tick 2, closed", "Close"}),
     Phase::Ended},
    {"AHandOverByATickInsideARefusedLaunchsBoxStands", nullptr,
     {"show", "exit=0", "tick", "refuse", "foundByATickInTheNextBox", "start", "tick"},
     Then(kLaunched, Then(Then({"Release", "Search"}, kKeyRead),
                          {"Search", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Release",
                           "Restore", "Box Application Not Started: refused (2)", "Search",
                           "Log Application Not Started: refused (2)", "Artefacts C:\\jre C:\\app\\",
                           "End: handed over at tick 2, closed", "Close"})),
     Phase::Ended},
    // The runtime key goes missing: the start keeps the runtime it read, and a tick
    // inside the box finds the application for it.
    {"AHandOverByATickInsideTheMissingRuntimesBoxStands", nullptr,
     {"show", "exit=0", "tick", "noKey", "foundByATickInTheNextBox", "start", "tick"},
     Then(kLaunched, {"Release", "Search", "ClearLog", "Restore", "Box " + std::string(texts::kNoRuntimeMessage),
                      "Search", "Log " + std::string(texts::kNoRuntimeLine), "Search", "Log Application Found",
                      "End: handed over at tick 2, closed", "Close"}),
     Phase::Ended},
    // What a start found is that start's: a later one whose search finds nothing launches.
    {"AStartAfterOneThatFoundTheApplicationSearchesAnew",
     [](FakeSystem& s) { s.searches = {true}, s.markers = {false, true}; }, {"show", "tick", "start"},
     Then(kKeyRead, Then({"Search splash", "Log Application Found", "Minimise", "StartTimer",
                          "End: handed over at tick 0, kept open with abc.txt", "StopTimer", "HideSplash", "Warning"},
                         Then(kKeyRead, {"Search", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch,
                                         "Release", "Artefacts C:\\jre C:\\app\\"}))),
     Phase::KeptOpen},
    // A launch that raises lets the claim taken for it go; before any launch the
    // launcher stays open, without its splash.
    {"ALaunchThatRaisesLetsTheClaimGo", [](FakeSystem& s) { s.launchRaises = true; }, {"show"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Release",
                     "HideSplash", "Raised The system cannot find the file specified"}),
     Phase::KeptOpen},
    {"SendWakesWhileTheRunLastsAndNotAfterItsEnd", nullptr, {"show", "send", "close", "send"},
     Then(kLaunched, {"WakeUp", "Release", "End: closed with \"close\"", "Close"}), Phase::Ended},
    {"TheApplicationEndsWithCode1", nullptr, {"show", "tick", "exit=1", "tick", "tick"},
     Then(kLaunched, {"Search", "Release", "StopTimer", "HideSplash", "Restore",
                      "Box Application Not Started: the application ended with exit code 1",
                      "Log Application Not Started: the application ended with exit code 1",
                      "End: application ended with exit code 1, closed", "Close"}),
     Phase::Ended},
    {"TheApplicationCrashesKeptOpen", [](FakeSystem& s) { s.markers = {false, true}; },
     {"show", "exit=0xC0000005", "tick"},
     Then(kLaunched, {"Release", "StopTimer", "HideSplash", "Restore",
                      "Box Application Not Started: the application ended with exit code 0xC0000005",
                      "Log Application Not Started: the application ended with exit code 0xC0000005",
                      "End: application ended with exit code 0xC0000005, kept open with abc.txt", "StopTimer", "HideSplash",
                      "Warning"}),
     Phase::KeptOpen},
    {"ExitCode0KeepsWaiting", nullptr, {"show", "exit=0", "tick", kAllButTheLastTick},
     Then(kLaunched, {"Release", kSearchEveryTick, kEndAtTheLastTick + ", closed", "Close"}), Phase::Ended},
    {"AnEndAfterTheAnswerChangesNothing", [](FakeSystem& s) { s.searches = {false, true}; },
     {"show", "tick", "exit=1", "tick"},
     Then(kLaunched, {"Search", "Release", "End: handed over at tick 1, closed", "Close"}), Phase::Ended},
    {"ARefusedStartDuringTheWaitKeepsWaitingForTheFirstApplication", nullptr,
     {"show", "tick", "emptyHome", "start", "tick", "found", "tick", "tick"},
     Then(kLaunched,
          {"Search", "ClearLog", "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"\"",
           "Log JavaHome = \"\"", "Search", "Log Application Path =C:\\app\\", "Restore",
           "Box Application Not Started: JavaHome is empty", "Log Application Not Started: JavaHome is empty",
           "Search x2", "Release", "End: handed over at tick 3, closed", "Close"}),
     Phase::Ended},
    // Every end of a wait ends what it waited for: kept open after tick 101, a later
    // start searches for the runtime it read, and its refused launch lets the claim go.
    {"KeptOpenAfterTheLastTickALaterStartsRefusedLaunchLetsTheClaimGo", [](FakeSystem& s) { s.markers = {false, true}; },
     {"show", kEveryTick, "secondRuntime", "refuse", "start"},
     Then(kLaunched,
          {kSearchEveryTick, "Release", kEndAtTheLastTick + ", kept open with abc.txt", "StopTimer", "HideSplash", "Warning",
           "ClearLog", "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"C:\\jre2\"",
           "Log JavaHome = \"C:\\jre2\"", "Search for C:\\jre2", "Log Application Path =C:\\app\\", "Claim",
           "Log ExecuteFile C:\\jre2\\bin\\javaw.exe -classpath LIB\\Zentrova.jar "
           "kardven.r3n.zentrova.application.Application  (in C:\\app\\)",
           "Launch C:\\jre2\\bin\\javaw.exe -classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application " +
               std::string(texts::kLaunchMode),
           "Release", "Restore", "Box Application Not Started: refused (2)",
           "Log Application Not Started: refused (2)", "Artefacts C:\\jre2 C:\\app\\"}),
     Phase::KeptOpen},
    {"ALaunchWhileKeptOpenLetsTheClaimGoAtOnce", [](FakeSystem& s) { s.markers = {false, true}; },
     {"show", kEveryTick, "start"},
     Then(Then(kLaunched, {kSearchEveryTick, "Release", kEndAtTheLastTick + ", kept open with abc.txt", "StopTimer", "HideSplash",
                           "Warning"}),
          Then(kKeyRead, {"Search", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Release",
                          "Artefacts C:\\jre C:\\app\\"})),
     Phase::KeptOpen},
    // The session's end is delivered inside the start's search: nothing follows its end line.
    {"TheSessionsEndInsideTheStartsSearch", [](FakeSystem& s) { s.duringSearch = [&s] { s.run->SessionEnding(); }; },
     {"show", "start", "tick"},
     Then(kKeyRead, {"Search splash", "End: the Windows session is ending", "Close"}), Phase::Ended},
    {"TheSessionsEndInsideAStartFromRegistysSearch", nullptr,
     {"show", "endInTheNextSearch", "start"},
     Then(kLaunched, Then(kKeyRead, {"Search", "Release", "End: the Windows session is ending", "Close"})),
     Phase::Ended},
    // The application-ended box: a close request or the session's end there is the one end, with no warning after it.
    {"ACloseRequestInsideTheApplicationEndedBox",
     [](FakeSystem& s) { s.markers = {false, true}, s.duringBox = [&s] { s.run->CloseRequested(); }; },
     {"show", "exit=1", "tick", "tick"},
     Then(kLaunched, {"Release", "StopTimer", "HideSplash", "Restore",
                      "Box Application Not Started: the application ended with exit code 1",
                      "End: closed by a close request", "Close"}),
     Phase::Ended},
    {"TheSessionsEndInsideTheApplicationEndedBox",
     [](FakeSystem& s) { s.markers = {false, true}, s.duringBox = [&s] { s.run->SessionEnding(); }; },
     {"show", "exit=0xC0000005", "tick"},
     Then(kLaunched, {"Release", "StopTimer", "HideSplash", "Restore",
                      "Box Application Not Started: the application ended with exit code 0xC0000005",
                      "End: the Windows session is ending", "Close"}),
     Phase::Ended},
    // A waiting launcher whose search hands the first launcher's application over takes no claim.
    {"AWaitingLauncherThatFindsTheApplicationLaunchesNothing",
     [](FakeSystem& s) { s.claims = {false}, s.searches = {false, true}; }, {"show", "tick", "tick"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim refused",
                     "Log Application Starting: another launcher has started it", "Minimise", "StartTimer",
                     "Search", "End: handed over at tick 1, closed", "Close"}),
     Phase::Ended},
    // A hand-over in tick 100's search ends the wait at tick 101 as a hand-over.
    {"AHandOverAtTick100EndsTheWaitAsAHandOver",
     [](FakeSystem& s) {
         s.searches.assign(run::kEndingTick - 1, false);
         s.searches.push_back(true);
     },
     {"show", kEveryTick},
     Then(kLaunched, {kSearchEveryTick, "Release",
                      "End: handed over at tick " + std::to_string(run::kEndingTick - 1) + ", closed", "Close"}),
     Phase::Ended},
    // A refused later start leaves the runtime of the launch still awaited the one looked for.
    {"ARefusedLaterStartKeepsLookingForTheAwaitedRuntime", nullptr, {"show", "secondRuntime", "refuse", "start", "tick"},
     Then(kLaunched,
          {"ClearLog", "Log Registry Key has has an Entry Called \"JavaHome\"  with a value of \"C:\\jre2\"",
           "Log JavaHome = \"C:\\jre2\"", "Search", "Log Application Path =C:\\app\\",
           "Log ExecuteFile C:\\jre2\\bin\\javaw.exe -classpath LIB\\Zentrova.jar "
           "kardven.r3n.zentrova.application.Application  (in C:\\app\\)",
           "Launch C:\\jre2\\bin\\javaw.exe -classpath LIB\\Zentrova.jar kardven.r3n.zentrova.application.Application " +
               std::string(texts::kLaunchMode),
           "Restore", "Box Application Not Started: refused (2)", "Log Application Not Started: refused (2)",
           "Artefacts C:\\jre2 C:\\app\\", "Search"}),
     Phase::Waiting},
    // The other launcher let go while its application still runs (its wait ran out):
    // no second application; once the runtime runs no more, the launch follows.
    // The launcher then waits alone: its own splash shows.
    {"AWaitingLauncherLaunchesOnlyOnceTheOthersApplicationHasEnded",
     [](FakeSystem& s) { s.claims = {false}, s.runtimeRunning = {true, true}; }, {"show", "tick3"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim refused",
                     "Log Application Starting: another launcher has started it", "Minimise", "StartTimer", "Search",
                     "Claim", "Runtime running", "Release", "Splash", "Search", "Claim", "Runtime running", "Release",
                     "Search", "Claim", "Log Application Starting: the other launcher has let go", kExecuteFile,
                     kLaunch, "Artefacts C:\\jre C:\\app\\"}),
     Phase::Waiting},
    // Not made with the launch, nor at the first tick: tried again at each.
    {"ASplashThatCouldNotBeMadeIsTriedAgainNextTick", [](FakeSystem& s) { s.splashFailures = 2; },
     {"show", "tick", "tick"},
     Then(kLaunched, {"Splash", "Raised Out of system resources", "Splash", "Search"}), Phase::Waiting},
};

INSTANTIATE_TEST_SUITE_P(Run, Roads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// The diagnosis file waits for the launch, and at the latest for the end of the
// first start, whichever way it ends; it is opened then, once.
// The wait's length as users know it; every other test follows the two constants.
TEST(RunWait, IsTheHundredAndFirstTickOfAHalfSecondTimer) {
    EXPECT_EQ(101, run::kEndingTick);
    EXPECT_EQ(500u, run::kTickIntervalMs);
}

TEST(RunStarts, TheDiagnosisFileOpensOnceTheFirstStartIsOver) {
    const struct {
        const char* what;
        std::function<void(FakeSystem&, run::LauncherRun&)> script;
    } cases[] = {
        {"a launch", nullptr},
        {"nothing launched", [](FakeSystem& s, run::LauncherRun&) { s.values = {{"JavaHome", ""}}; }},
        {"an error before a launch",
         [](FakeSystem& s, run::LauncherRun&) {
             s.values.push_back({"Bad", ""});
             s.wrongTypedValue = true;
         }},
        {"an error after a launch", [](FakeSystem& s, run::LauncherRun&) { s.artefactsRaise = true; }},
        {"the session's end in the search",
         [](FakeSystem& s, run::LauncherRun& run) { s.duringSearch = [&run] { run.SessionEnding(); }; }},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        run::LauncherRun run(system, system);
        if (c.script) c.script(system, run);
        try {
            run.Shown();
        } catch (const std::exception&) {
            // An error before a launch passes on: the file is open by then all the same.
        }
        EXPECT_EQ(1, system.fileOpens) << c.what;
        EXPECT_EQ(system.calls.size(), system.callsAtOpen) << c.what;
        Play(run, system, "start");
        Play(run, system, "tick");
        EXPECT_EQ(1, system.fileOpens) << c.what;
    }
}

// The "nothing launched" mark belongs to one start: a later start of the same
// process that launches, or that waits for another launcher's application, keeps
// waiting instead of ending on the next tick.
TEST(RunStarts, ANothingLaunchedStartDoesNotEndALaterStartsWait) {
    const struct {
        const char* what;
        std::deque<bool> claims;
        std::vector<std::string> nextTick;
    } cases[] = {
        {"the later start launches", {true}, {"Search"}},
        {"the later start is refused the claim", {false, false}, {"Search", "Claim refused"}},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        system.values = {{"JavaHome", ""}};
        run::LauncherRun run(system, system);
        run.Shown();
        system.values = {{"JavaHome", kJre}};
        system.claims = c.claims;
        run.StartClicked();
        system.calls.clear();
        run.Tick();
        EXPECT_EQ(c.nextTick, system.calls) << c.what;
        EXPECT_EQ(run::Phase::Waiting, run.phase()) << c.what;
    }
}

// A launcher that launches once the other launcher has let go, late in its own
// wait, gives that application a whole wait: 100 searching ticks from the launch.
TEST(RunStarts, ARetrysLaunchGetsAWholeWaitOfItsOwn) {
    FakeSystem system;
    system.claims.assign(run::kEndingTick - 2, false); // the start's and ticks 1 to 98
    run::LauncherRun run(system, system);
    run.Shown();
    for (int i = 1; i < run::kEndingTick - 1; ++i) run.Tick();
    EXPECT_EQ(run::Awaiting::OwnLaunch, run.awaiting()) << "launched at tick " << run::kEndingTick - 2 + 1;
    for (int i = 1; i < run::kEndingTick; ++i) run.Tick();
    EXPECT_EQ(run::Phase::Waiting, run.phase());
    system.calls.clear();
    run.Tick();
    EXPECT_EQ((std::vector<std::string>{"Release", kEndAtTheLastTick + ", closed", "Close"}),
              system.calls);
}

// The closing tick dispatched inside the no-runtime box of "start from registy"
// ends the run; the start goes no further after the box.
TEST(RunStarts, TheClosingTickInsideABoxStopsTheStartAfterIt) {
    FakeSystem system;
    run::LauncherRun run(system, system);
    run.Shown();
    for (int i = 1; i < run::kEndingTick; ++i) run.Tick();
    system.keyExists = false;
    system.duringBox = [&] { run.Tick(); };
    system.calls.clear();
    run.StartClicked();
    EXPECT_EQ((std::vector<std::string>{"ClearLog", "Restore", "Box " + std::string(texts::kNoRuntimeMessage), "Release",
                                        kEndAtTheLastTick + ", closed", "Close"}),
              system.calls);
    EXPECT_EQ(run::Phase::Ended, run.phase());
}

// What one search learned (the quick give-up, the windows silent through a full
// wait) reaches every later search of the run, across starts.
TEST(RunSearches, WhatASearchLearnedIsGivenToEveryLaterSearch) {
    FakeSystem system;
    system.givingUp = {false, true, false, true};
    run::LauncherRun run(system, system);
    system.run = &run;
    for (const char* event : {"show", "tick", "tick", "start", "tick"}) Play(run, system, event);
    std::vector<std::string> given;
    for (const search::Memory& m : system.given) {
        std::string text = m.quickGiveUp ? "quick" : "full";
        for (std::uintptr_t id : m.waitedInFull) text += " " + std::to_string(id);
        given.push_back(text);
    }
    EXPECT_EQ((std::vector<std::string>{"full", "full", "quick 2", "quick 2", "quick 2 4"}), given);
}

TEST(RunTexts, ExitCodesReadDecimalThenHexadecimalFrom0x80000000) {
    const struct {
        std::uint32_t code;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {259, "259"}, {0x7FFFFFFFu, "2147483647"}, {0x80000000u, "0x80000000"},
                 {0xC0000005u, "0xC0000005"}, {0xFFFFFFFFu, "0xFFFFFFFF"}, {0xC000013Au, "0xC000013A"}};
    for (const auto& c : cases) EXPECT_EQ(c.text, run::ExitCodeText(c.code)) << c.code;
}

} // namespace
