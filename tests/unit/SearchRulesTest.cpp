#include "SearchRules.h"

#include <gtest/gtest.h>

#include <map>

using search::ListedWindow;

namespace {

constexpr const char* kSplash = search::kSplashClass;
constexpr const char* kFrame = search::kSunFrameClass;
constexpr const char* kAwtFrame = search::kAwtFrameClass;
constexpr const char* kDialog = search::kSunDialogClass;

// Windows are numbered by their place in the list: ids 100, 101, ...
std::vector<ListedWindow> Numbered(std::vector<ListedWindow> windows) {
    for (size_t i = 0; i < windows.size(); ++i) windows[i].id = 100 + i;
    return windows;
}
ListedWindow App(const char* className) { return {0, className, true, false}; }
ListedWindow Launched(const char* className) { return {0, className, true, true}; }
ListedWindow Foreign(const char* className) { return {0, className, false, false}; }
// Listed with WaitedInFull: it kept silent through a full wait earlier in the run.
ListedWindow WaitedInFull(const char* className) { return {1, className, true, false}; }

// The memory of a run in which the windows marked WaitedInFull went unanswered through a full wait.
search::Memory MemoryOf(const std::vector<ListedWindow>& windows) {
    search::Memory memory;
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].id == 1) memory.waitedInFull.push_back(100 + i);
    memory.quickGiveUp = !memory.waitedInFull.empty();
    return memory;
}

std::vector<search::Step> Plan(const std::vector<ListedWindow>& windows, bool verbose) {
    return search::PlanSearch(Numbered(windows), verbose, MemoryOf(windows));
}

// "<window> <line start or list> <wait>", one per step.
std::vector<std::string> Render(const std::vector<search::Step>& steps) {
    std::vector<std::string> out;
    for (const search::Step& s : steps) {
        std::string text = std::to_string(s.window) + " ";
        if (!s.lineStart) text += "list";
        else
            text += std::string(s.lineStart) + (s.wait == search::Wait::Full                     ? " full"
                                                : s.wait == search::Wait::FullUntilQuickGiveUp ? " quick"
                                                                                                  : " single");
        out.push_back(text);
    }
    return out;
}

TEST(SearchPlan, PassesWindowsAndWaits) {
    const struct {
        const char* what;
        std::vector<ListedWindow> windows;
        bool verbose;
        std::vector<std::string> steps;
    } cases[] = {
        {"splash, then frames of both classes in list order, then dialogs",
         {App(kDialog), App(kFrame), App(kSplash), App(kAwtFrame), App("Notepad")},
         false,
         {"2 Window : \" full", "1 xxxx Window : \" quick", "3 xxxx Window : \" quick", "0 Window : \" quick"}},
        {"another program's toolkit windows are not handed over; a window silent through a full wait gets one poll",
         {Foreign(kFrame), WaitedInFull(kFrame), Foreign(kDialog), WaitedInFull(kSplash), App(kFrame)},
         false,
         {"3 Window : \" single", "1 xxxx Window : \" single", "4 xxxx Window : \" quick"}},
        {"the verbose search lists every other window but the toolkit's own and the splash being handed over",
         {App("TForm1"), App(search::kSunToolkitClass), App(kSplash), Foreign(kFrame), App(kDialog),
          WaitedInFull(kFrame), Foreign(kDialog), App("Shell_TrayWnd")},
         true,
         {"2 Window : \" full", "5 xxxx Window : \" single", "4 Window : \" quick", "0 list", "3 list", "5 list",
          "6 list", "7 list"}},
        {"a window silent through a full wait is listed too: it is the one in the way",
         {WaitedInFull(kSplash), WaitedInFull(kDialog)},
         true,
         {"0 Window : \" single", "1 Window : \" single", "0 list", "1 list"}},
        {"nothing to do", {App("Notepad"), Foreign(kSplash)}, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.steps, Render(Plan(c.windows, c.verbose))) << c.what;
}

// A desktop whose windows answer after a given number of polls.
class FakeDesktop final : public search::SearchDesktop {
public:
    static constexpr int kNever = -1;

    std::vector<std::string> titles;
    // Per window: the polls it takes to answer (1: the first), or kNever.
    std::vector<int> pollsToAnswer;
    // Window closed when a given window answers.
    std::map<size_t, size_t> closesWhenAnswered;

    std::vector<std::string> log;
    std::vector<std::string> events; // "hand over <i>: <wakes> wakes, <polls> polls, <ms> ms", "raise <i>"

    std::string TitleNow(size_t window) override { return titles[window]; }
    void BeginHandOver(size_t window) override {
        Finish();
        current_ = window;
        open_ = true;
    }
    void SendWakeUp() override { ++wakes_; }
    void Pause(unsigned ms) override { ms_ += ms; }
    bool Answered() override {
        ++polls_;
        const int needed = pollsToAnswer[current_];
        if (needed == kNever || polls_ < needed) return false;
        auto closes = closesWhenAnswered.find(current_);
        if (closes != closesWhenAnswered.end()) titles[closes->second].clear();
        return true;
    }
    void Raise(size_t window) override {
        Finish();
        events.push_back("raise " + std::to_string(window));
    }
    void PlaceBehind(size_t window, size_t front) override {
        Finish();
        events.push_back("behind " + std::to_string(window) + " " + std::to_string(front));
    }
    void Log(const std::string& line) override { log.push_back(line); }
    bool Ending() override { return ms_ >= endingAfterMs; }
    // The launcher ends (the session's end) once the hand-over in hand has paused this long.
    unsigned endingAfterMs = ~0u;
    bool ShowSplash() override {
        splashes.push_back("window " + std::to_string(current_) + " after " + std::to_string(ms_) + " ms");
        return !splashFails;
    }
    // The splash cannot be made (its pictures, out of resources).
    bool splashFails = false;

    std::vector<std::string> splashes;
    std::vector<std::string> Events() {
        Finish();
        return events;
    }

private:
    void Finish() {
        if (!open_) return;
        events.push_back("hand over " + std::to_string(current_) + ": " + std::to_string(wakes_) + " wakes, " +
                         std::to_string(polls_) + " polls, " + std::to_string(ms_) + " ms");
        open_ = false;
        wakes_ = polls_ = 0;
        ms_ = 0;
    }
    size_t current_ = 0;
    bool open_ = false;
    int wakes_ = 0, polls_ = 0;
    unsigned ms_ = 0;
};

// One search over windows numbered as Numbered() does; ids of windows silent
// through a full wait are 100 + their place.
search::Outcome SearchOnce(const std::vector<ListedWindow>& windows, bool verbose, search::SearchDesktop& desktop,
                    search::Memory& memory, bool splashDue = false) {
    search::Outcome outcome = search::Search(Numbered(windows), verbose, desktop, memory, splashDue);
    memory = outcome.memory;
    return outcome;
}
search::Outcome SearchOnce(const std::vector<ListedWindow>& windows, bool verbose, search::SearchDesktop& desktop) {
    search::Memory memory = MemoryOf(windows);
    return SearchOnce(windows, verbose, desktop, memory);
}

TEST(SearchRun, AnAnsweringWindowIsWokenOnceNamedAndRaised) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {1};
    search::Memory memory;
    EXPECT_TRUE(SearchOnce({App(kFrame)}, false, desktop, memory).found);
    EXPECT_TRUE(memory.waitedInFull.empty());
    EXPECT_FALSE(memory.quickGiveUp);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 1 wakes, 1 polls, 300 ms", "raise 0"}), desktop.Events());
    EXPECT_EQ((std::vector<std::string>{"xxxx Window : \"SunAwtFrame\" \"Zentrova\""}), desktop.log);
}

TEST(SearchRun, AWindowThatAnswersLateIsWokenBeforeEveryPoll) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {4};
    EXPECT_TRUE(SearchOnce({App(kSplash)}, false, desktop).found);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 4 wakes, 4 polls, 3300 ms", "raise 0"}), desktop.Events());
}

// The answer names no window: once it comes, the windows polled earlier in the
// same search without it are handed over as well, after the one it met.
TEST(SearchRun, TheFirstSilentWindowGetsTheFullWaitTheToolkitWindowsAfterItOnePollAndAllAreHandedOverOnTheAnswer) {
    FakeDesktop desktop;
    desktop.titles = {"Splash", "Other program", "Zentrova", "Dialog", "Late splash"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever, FakeDesktop::kNever, 1, FakeDesktop::kNever};
    search::Memory memory;
    EXPECT_TRUE(SearchOnce({App(kSplash), App(kFrame), App(kAwtFrame), App(kDialog), App(kSplash)}, false, desktop, memory)
                    .found);
    // Only full waits count: the splash windows, never the single polls.
    EXPECT_EQ((std::vector<std::uintptr_t>{100, 104}), memory.waitedInFull);
    EXPECT_TRUE(memory.quickGiveUp);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 4: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 0 ms",
                                        "hand over 2: 1 wakes, 1 polls, 0 ms",
                                        "hand over 3: 1 wakes, 1 polls, 0 ms", "raise 3",
                                        "hand over 0: 0 wakes, 0 polls, 0 ms", "raise 0",
                                        "hand over 4: 0 wakes, 0 polls, 0 ms", "raise 4",
                                        "hand over 1: 0 wakes, 0 polls, 0 ms", "raise 1",
                                        "hand over 2: 0 wakes, 0 polls, 0 ms", "raise 2"}),
              desktop.Events());
    const std::string splash = kSplash;
    EXPECT_EQ((std::vector<std::string>{
                  "No Answer : \"" + splash + "\" \"Splash\"",
                  "No Answer : \"" + splash + "\" \"Late splash\"",
                  "No Answer : \"SunAwtFrame\" \"Other program\"",
                  "No Answer : \"java.awt.Frame\" \"Zentrova\"",
                  "Window : \"SunAwtDialog\" \"Dialog\"",
                  "Window : \"" + splash + "\" \"Splash\"",
                  "Window : \"" + splash + "\" \"Late splash\"",
                  "xxxx Window : \"SunAwtFrame\" \"Other program\"",
                  "xxxx Window : \"java.awt.Frame\" \"Zentrova\"",
              }),
              desktop.log);
}

// Each window is handed over once in a search, however many windows answer after it.
TEST(SearchRun, AWindowPolledBeforeTheAnswerIsHandedOverOnce) {
    FakeDesktop desktop;
    desktop.titles = {"Splash", "Frame", "Dialog"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, 1, 1};
    EXPECT_TRUE(SearchOnce({App(kSplash), App(kFrame), App(kDialog)}, false, desktop).found);
    EXPECT_EQ((std::vector<std::string>{"No Answer : \"" + std::string(kSplash) + "\" \"Splash\"",
                                        "xxxx Window : \"SunAwtFrame\" \"Frame\"",
                                        "Window : \"" + std::string(kSplash) + "\" \"Splash\"",
                                        "Window : \"SunAwtDialog\" \"Dialog\""}),
              desktop.log);
}

// Another program's dialog met the answer, the launched application's frame had
// been polled a moment earlier: the frame ends up in front.
TEST(SearchRun, TheLaunchedProcesssWindowsAreRaisedLast) {
    const struct {
        const char* what;
        std::vector<ListedWindow> windows;
        std::vector<int> polls;
        std::vector<std::string> raises;
        // What the launcher learns: a window of its launched process came forward.
        bool launchedRaised;
        // A window that has no title yet, or -1.
        int untitled = -1;
    } cases[] = {
        {"the answer meets another program's dialog after the application's frame",
         {Launched(kFrame), App(kFrame), App(kDialog)},
         {1, 1, 1},
         {"raise 0", "raise 1", "raise 2", "raise 0", "behind 1 0", "behind 2 0"}, true},
        {"silent frame, the answer at the dialog",
         {Launched(kFrame), App(kDialog)},
         {FakeDesktop::kNever, 1},
         {"raise 1", "raise 0", "behind 1 0"}, true},
        {"the launched splash and frame: the others behind the frame, raised last",
         {Launched(kSplash), Launched(kFrame), App(kDialog)},
         {1, 1, 1},
         {"raise 0", "raise 1", "raise 2", "raise 0", "raise 1", "behind 2 1"}, true},
        {"the launched window is raised last already: once, the other behind it",
         {App(kFrame), Launched(kDialog)},
         {1, 1},
         {"raise 0", "raise 1", "behind 0 1"}, true},
        {"no launched window: list order",
         {App(kFrame), App(kDialog)},
         {1, 1},
         {"raise 0", "raise 1"}, false},
        {"the launched window is untitled yet: not handed over",
         {App(kFrame), Launched(kFrame)},
         {1, 1},
         {"raise 0"}, false, 1},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop;
        desktop.titles.assign(c.windows.size(), "Zentrova");
        if (c.untitled >= 0) desktop.titles[c.untitled].clear();
        desktop.pollsToAnswer = c.polls;
        const search::Outcome outcome = SearchOnce(c.windows, false, desktop);
        EXPECT_TRUE(outcome.found) << c.what;
        EXPECT_EQ(c.launchedRaised, outcome.launchedRaised) << c.what;
        std::vector<std::string> raises;
        for (const std::string& e : desktop.Events())
            if (e.rfind("raise", 0) == 0 || e.rfind("behind", 0) == 0) raises.push_back(e);
        EXPECT_EQ(c.raises, raises) << c.what;
    }
}

TEST(SearchRun, AFrameGetsTheFullWaitWhileNothingHasGoneUnanswered) {
    FakeDesktop desktop;
    desktop.titles = {"Other program", "Zentrova"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, 1};
    search::Memory memory;
    SearchOnce({App(kFrame), App(kFrame)}, false, desktop, memory);
    EXPECT_EQ((std::vector<std::uintptr_t>{100}), memory.waitedInFull);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 0 ms", "raise 1",
                                        "hand over 0: 0 wakes, 0 polls, 0 ms", "raise 0"}),
              desktop.Events());
}

// Once a full wait of the run went unanswered, later searches give every toolkit
// window one poll from the first on; the application's splash keeps its full wait.
TEST(SearchRun, AfterAnUnansweredFullWaitInTheRunEveryToolkitWindowGetsOnePoll) {
    FakeDesktop desktop;
    desktop.titles = {"Other 1", "Other 2", "Zentrova", "Splash"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever, 1, FakeDesktop::kNever};
    search::Memory memory;
    memory.quickGiveUp = true;
    EXPECT_TRUE(SearchOnce({App(kFrame), App(kAwtFrame), App(kFrame), App(kSplash)}, false, desktop, memory).found);
    EXPECT_EQ((std::vector<std::uintptr_t>{103}), memory.waitedInFull) << "single polls count for nothing";
    const std::vector<std::string> events = desktop.Events();
    EXPECT_EQ((std::vector<std::string>{"hand over 3: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 0: 1 wakes, 1 polls, 0 ms",
                                        "hand over 1: 1 wakes, 1 polls, 0 ms",
                                        "hand over 2: 1 wakes, 1 polls, 0 ms", "raise 2"}),
              std::vector<std::string>(events.begin(), events.begin() + 5));
}

// A single poll waits its 300 ms unless the wait just before it in the same search
// went unanswered: the wake-up names no window, so silent windows cost a tick's
// search 300 ms in all, not 300 ms each, and 101 ticks stay about 50 s.
TEST(SearchRun, OnlyTheFirstOfSilentPollsInARowPauses) {
    const struct {
        const char* what;
        std::vector<int> polls;
        std::vector<std::string> events;
    } cases[] = {
        {"three silent windows",
         {FakeDesktop::kNever, FakeDesktop::kNever, FakeDesktop::kNever},
         {"hand over 0: 1 wakes, 1 polls, 300 ms", "hand over 1: 1 wakes, 1 polls, 0 ms",
          "hand over 2: 1 wakes, 1 polls, 0 ms"}},
        {"after an answer the next poll pauses again",
         {FakeDesktop::kNever, 1, FakeDesktop::kNever, FakeDesktop::kNever},
         {"hand over 0: 1 wakes, 1 polls, 300 ms", "hand over 1: 1 wakes, 1 polls, 0 ms", "raise 1",
          "hand over 0: 0 wakes, 0 polls, 0 ms", "raise 0", "hand over 2: 1 wakes, 1 polls, 300 ms",
          "hand over 3: 1 wakes, 1 polls, 0 ms"}},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop;
        desktop.titles.assign(c.polls.size(), "Frame");
        desktop.pollsToAnswer = c.polls;
        search::Memory memory;
        memory.quickGiveUp = true;
        SearchOnce(std::vector<ListedWindow>(c.polls.size(), App(kFrame)), false, desktop, memory);
        EXPECT_EQ(c.events, desktop.Events()) << c.what;
    }
}

// A window silent through a full wait may be the application's own, only slow:
// it never gets a second full wait, but a poll in every later search, and is
// handed over once it answers.
TEST(SearchRun, AWindowSilentThroughAFullWaitIsPolledOnceLaterAndHandedOverWhenItAnswers) {
    search::Memory memory;
    {
        FakeDesktop desktop;
        desktop.titles = {"Zentrova"};
        desktop.pollsToAnswer = {FakeDesktop::kNever};
        EXPECT_FALSE(SearchOnce({App(kFrame)}, false, desktop, memory).found);
        EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms"}), desktop.Events());
    }
    {
        FakeDesktop desktop;
        desktop.titles = {"Zentrova"};
        desktop.pollsToAnswer = {FakeDesktop::kNever};
        EXPECT_FALSE(SearchOnce({App(kFrame)}, false, desktop, memory).found);
        EXPECT_EQ((std::vector<std::string>{"hand over 0: 1 wakes, 1 polls, 300 ms"}), desktop.Events())
            << "no second full wait";
    }
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {1};
    EXPECT_TRUE(SearchOnce({App(kFrame)}, true, desktop, memory).found);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 1 wakes, 1 polls, 300 ms", "raise 0"}), desktop.Events());
    EXPECT_EQ((std::vector<std::string>{"xxxx Window : \"SunAwtFrame\" \"Zentrova\""}), desktop.log)
        << "handed over, so not listed as the window in the way";
}

// The start sequence's search: the first hand-over that has waited a second
// shows the splash, once, at that second; a quick answer shows none.
TEST(SearchRun, TheSplashComesOnceAtTheFirstSecondOfWaiting) {
    const struct {
        const char* what;
        std::vector<int> polls;
        std::vector<std::string> splashes;
    } cases[] = {
        {"an answer at the first poll (300 ms)", {1}, {}},
        {"an answer at the second poll (1300 ms)", {2}, {"window 0 after 1000 ms"}},
        {"a full wait, then another window", {FakeDesktop::kNever, 3}, {"window 0 after 1000 ms"}},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop;
        desktop.titles.assign(c.polls.size(), "Zentrova");
        desktop.pollsToAnswer = c.polls;
        std::vector<ListedWindow> windows(c.polls.size(), App(kSplash));
        search::Memory memory;
        EXPECT_EQ(!c.splashes.empty(), SearchOnce(windows, false, desktop, memory, true).splashShown) << c.what;
        EXPECT_EQ(c.splashes, desktop.splashes) << c.what;
        FakeDesktop quiet;
        quiet.titles = desktop.titles;
        quiet.pollsToAnswer = c.polls;
        search::Memory quietMemory;
        EXPECT_FALSE(SearchOnce(windows, false, quiet, quietMemory, false).splashShown) << c.what;
        EXPECT_TRUE(quiet.splashes.empty()) << c.what << ": a tick's search shows no splash of its own";
    }
}

// A window that kept silent and has closed by the time the answer comes is not
// handed over: nothing is raised or logged for it.
TEST(SearchRun, ASilentWindowGoneByTheAnswerIsNotHandedOver) {
    FakeDesktop desktop;
    desktop.titles = {"Slow", "Zentrova"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, 1};
    // The silent one closes as the other answers.
    desktop.closesWhenAnswered = {{1, 0}};
    EXPECT_TRUE(SearchOnce({App(kSplash), App(kFrame)}, false, desktop).found);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 0 ms", "raise 1"}),
              desktop.Events());
    EXPECT_EQ((std::vector<std::string>{"No Answer : \"" + std::string(kSplash) + "\" \"Slow\"",
                                        "xxxx Window : \"SunAwtFrame\" \"Zentrova\""}),
              desktop.log);
}

// A splash that cannot be made at its second is not shown, and the search goes on
// to its answer: the start still launches or hands over.
TEST(SearchRun, ASplashThatCannotBeMadeLeavesTheSearchGoingOn) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {3};
    desktop.splashFails = true;
    search::Memory memory;
    const search::Outcome outcome = SearchOnce({App(kSplash)}, false, desktop, memory, true);
    EXPECT_TRUE(outcome.found);
    EXPECT_FALSE(outcome.splashShown);
    EXPECT_EQ((std::vector<std::string>{"window 0 after 1000 ms"}), desktop.splashes) << "tried once";
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 3 wakes, 3 polls, 2300 ms", "raise 0"}), desktop.Events());
}

TEST(SearchRun, UntitledWindowsAndWindowsClosedByAnEarlierHandOverArePassedBy) {
    FakeDesktop desktop;
    desktop.titles = {"", "Splash", "Zentrova", "Other"};
    desktop.pollsToAnswer = {1, 1, 1, 1};
    // The splash closes once the application answers it; its frame is still there.
    desktop.closesWhenAnswered = {{1, 3}};
    EXPECT_TRUE(SearchOnce({App(kFrame), App(kSplash), App(kFrame), App("Notepad")}, true, desktop).found);
    EXPECT_EQ((std::vector<std::string>{"hand over 1: 1 wakes, 1 polls, 300 ms", "raise 1",
                                        "hand over 2: 1 wakes, 1 polls, 300 ms", "raise 2"}),
              desktop.Events());
    // The listing reads the titles when it gets there: "Other" closed meanwhile.
    EXPECT_EQ((std::vector<std::string>{"Window : \"" + std::string(kSplash) + "\" \"Splash\"",
                                        "xxxx Window : \"SunAwtFrame\" \"Zentrova\""}),
              desktop.log);
}

// The session's end arrives inside a pause: not a line, a wake-up or a raise more.
TEST(SearchRun, AnEndDuringAPauseStopsTheSearchAtOnce) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova", "Zentrova", "Notes"};
    desktop.pollsToAnswer = {3, 1, FakeDesktop::kNever};
    desktop.endingAfterMs = 1300; // after the second pause of the first window
    search::Memory memory;
    const search::Outcome outcome = SearchOnce({App(kSplash), Launched(kFrame), App("Notepad")}, true, desktop,
                                               memory, true);
    EXPECT_FALSE(outcome.found);
    EXPECT_TRUE(desktop.log.empty());
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 2 wakes, 1 polls, 1300 ms"}), desktop.Events());
    EXPECT_TRUE(memory.waitedInFull.empty());
}

TEST(SearchRun, TheVerboseListNamesEachOtherWindowWithoutWakingIt) {
    FakeDesktop desktop;
    desktop.titles = {"Notes", "Their program"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever};
    EXPECT_FALSE(SearchOnce({App("Notepad"), Foreign(kFrame)}, true, desktop).found);
    EXPECT_TRUE(desktop.Events().empty());
    EXPECT_EQ((std::vector<std::string>{"Window : \"Notepad\" \"Notes\"", "Window : \"SunAwtFrame\" \"Their program\""}),
              desktop.log);
}

} // namespace
