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
    bool MarkerFileExists() override { return Next(markers, false); }
    void ClearLog() override { calls.push_back("ClearLog"); }
    void Log(const std::string& line) override { calls.push_back("Log " + line); }
    void EndLine(const std::string& line) override { calls.push_back(line); }
    void RestoreWindow() override { calls.push_back("Restore"); }
    void MinimiseWindow() override { calls.push_back("Minimise"); }
    void ShowMessage(const std::string& text) override {
        calls.push_back("Box " + text);
        if (auto nested = std::move(duringBox)) nested();
    }
    void ShowKeepOpenWarning() override { calls.push_back("Warning"); }
    void StartTimer() override { calls.push_back("StartTimer"); }
    void StopTimer() override { calls.push_back("StopTimer"); }
    void ShowSplash() override {
        calls.push_back("Splash");
        if (splashFailures > 0 && splashFailures--) throw std::runtime_error("Out of system resources");
    }
    void HideSplash() override { calls.push_back("HideSplash"); }
    void CloseWindow() override { calls.push_back("Close"); }
    // Searches that end in the quick give-up, in order; each search is told what it was given.
    std::deque<bool> givingUp;
    std::vector<search::Memory> given;
    search::Outcome Search(const std::string& javaHome, bool verbose, bool splashAfterASecond,
                           const search::Memory& memory) override {
        calls.push_back(std::string(verbose ? "ListWindows" : "Search") + (splashAfterASecond ? " splash" : "") +
                        (javaHome.empty() ? " no-home" : javaHome != kJre ? " for " + javaHome : ""));
        given.push_back(memory);
        if (auto nested = std::move(duringSearch)) nested();
        search::Outcome outcome;
        outcome.found = Next(searches, false);
        outcome.memory = memory;
        if (Next(givingUp, false)) {
            outcome.memory.quickGiveUp = true;
            outcome.memory.waitedInFull.push_back(given.size());
        }
        return outcome;
    }
    // Whether the runtime runs, asked before a waiting launcher takes the claim.
    std::deque<bool> runtimeRunning;
    bool RuntimeRunning(const std::string&) override {
        const bool running = Next(runtimeRunning, false);
        if (running) calls.push_back("Runtime running");
        return running;
    }
    bool TakeClaim() override {
        const bool granted = Next(claims, true);
        calls.push_back(granted ? "Claim" : "Claim refused");
        return granted;
    }
    void ReleaseClaim() override { calls.push_back("Release"); }
    void WriteArtefacts(const std::string& javaHome, const std::string& folder) override {
        calls.push_back("Artefacts " + javaHome + " " + folder);
        if (artefactsRaise) throw std::runtime_error("File access denied");
    }
    run::LaunchOutcome Launch(const std::string& program, const std::string& params, const std::string&) override {
        calls.push_back("Launch " + program + " " + params);
        if (launchAccepted) return {true, ""};
        return {false, "Application Not Started: refused (2)"};
    }
    bool LaunchedProcessEnded(std::uint32_t& code) override {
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
    } else if (event == "close") {
        run.CloseClicked();
    } else if (event == "closeRequest") {
        run.CloseRequested();
    } else if (event == "sessionEnd") {
        run.SessionEnding();
    } else if (event.rfind("exit=", 0) == 0) {
        system.processEnded = true;
        system.exitCode = static_cast<std::uint32_t>(std::stoul(event.substr(5), nullptr, 0));
    } else if (event == "emptyHome") {
        system.values = {{"JavaHome", ""}};
    } else if (event == "secondRuntime") {
        system.values = {{"JavaHome", "C:\\jre2"}};
    } else if (event == "refuse") {
        system.launchAccepted = false;
    } else if (event == "endInTheNextSearch") {
        system.duringSearch = [&] { run.SessionEnding(); };
    } else if (event == "found") {
        system.searches.push_back(true);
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
    {"Tick101", nullptr, {"show", "tick101"},
     Then(kLaunched, {"Search x100", "Release", "End: tick 101, closed", "Close"}), Phase::Ended},
    {"Tick100StillWaits", nullptr, {"show", "tick100"}, Then(kLaunched, {"Search x100"}), Phase::Waiting},
    {"MarkerAtTheEndNotAtTheStart", [](FakeSystem& s) { s.markers = {false, true}; }, {"show", "tick101"},
     Then(kLaunched, {"Search x100", "Release", "End: tick 101, kept open with abc.txt", "StopTimer",
                      "Warning"}),
     Phase::KeptOpen},
    {"MarkerAtTheStartNotAtTheEnd", [](FakeSystem& s) { s.markers = {true, false}; }, {"show", "tick101"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "StartTimer", "Search x100", "Release",
                     "End: tick 101, closed", "Close"}),
     Phase::Ended},
    {"ACloseRequestDropsWhatWasHeld", nullptr, {"show", "tick", "closeRequest", "start", "tick", "list", "close"},
     Then(kLaunched, {"Search", "Release", "End: closed by a close request", "Close"}), Phase::Ended},
    {"TheSessionsEnd", nullptr, {"show", "sessionEnd", "closeRequest"},
     Then(kLaunched, {"Release", "End: the Windows session is ending", "Close"}), Phase::Ended},
    {"TheCloseLabel", [](FakeSystem& s) { s.markers = {false, true}; }, {"show", "tick101", "close"},
     Then(kLaunched, {"Search x100", "Release", "End: tick 101, kept open with abc.txt", "StopTimer",
                      "Warning", "End: closed with \"close\"", "Close"}),
     Phase::Ended},
    {"AnErrorInTheRegistryKeepsItOpenWithoutTimer",
     [](FakeSystem& s) { s.values = {{"A", "1"}, {"Bad", ""}, {"JavaHome", kJre}}, s.wrongTypedValue = true; },
     {"show", "tick"},
     {"ClearLog", "Log Registry Key has has an Entry Called \"A\"  with a value of \"1\"",
      "Raised Invalid data type for 'Bad'"},
     Phase::KeptOpen},
    // The artefacts come after the launch: their error leaves the application running.
    {"AnErrorInTheArtefactsAfterTheLaunchLetsTheClaimGo", [](FakeSystem& s) { s.artefactsRaise = true; }, {"show"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\", "Release", "Raised File access denied"}),
     Phase::KeptOpen},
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
                      "End: application ended with exit code 0xC0000005, kept open with abc.txt", "StopTimer",
                      "Warning"}),
     Phase::KeptOpen},
    {"ExitCode0KeepsWaiting", nullptr, {"show", "exit=0", "tick", "tick100"},
     Then(kLaunched, {"Release", "Search x100", "End: tick 101, closed", "Close"}), Phase::Ended},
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
     {"show", "tick101", "secondRuntime", "refuse", "start"},
     Then(kLaunched,
          {"Search x100", "Release", "End: tick 101, kept open with abc.txt", "StopTimer", "Warning",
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
     {"show", "tick101", "start"},
     Then(Then(kLaunched, {"Search x100", "Release", "End: tick 101, kept open with abc.txt", "StopTimer",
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
         s.searches.assign(100, false);
         s.searches.push_back(true);
     },
     {"show", "tick101"},
     Then(kLaunched, {"Search x100", "Release", "End: handed over at tick 100, closed", "Close"}), Phase::Ended},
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
    {"AWaitingLauncherLaunchesOnlyOnceTheOthersApplicationHasEnded",
     [](FakeSystem& s) { s.claims = {false}, s.runtimeRunning = {true, true}; }, {"show", "tick3"},
     Then(kKeyRead, {"Search splash", "Log Application Path =C:\\app\\", "Claim refused",
                     "Log Application Starting: another launcher has started it", "Minimise", "StartTimer", "Search",
                     "Runtime running", "Search", "Runtime running", "Search", "Claim",
                     "Log Application Starting: the other launcher has let go", kExecuteFile, kLaunch, "Splash",
                     "Artefacts C:\\jre C:\\app\\"}),
     Phase::Waiting},
    // Not made with the launch, nor at the first tick: tried again at each.
    {"ASplashThatCouldNotBeMadeIsTriedAgainNextTick", [](FakeSystem& s) { s.splashFailures = 2; },
     {"show", "tick", "tick"},
     Then(kLaunched, {"Splash", "Raised Out of system resources", "Splash", "Search"}), Phase::Waiting},
};

INSTANTIATE_TEST_SUITE_P(Run, Roads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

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
                                        "End: tick 101, closed", "Close"}),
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
