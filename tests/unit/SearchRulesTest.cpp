#include "SearchRules.h"

#include <gtest/gtest.h>

#include <map>

using search::ListedWindow;

namespace {

constexpr const char* kSplash = search::kSplashClass;
constexpr const char* kFrame = search::kSunFrameClass;
constexpr const char* kAwtFrame = search::kAwtFrameClass;
constexpr const char* kDialog = search::kSunDialogClass;

ListedWindow App(const char* className) { return {className, true, false}; }
ListedWindow Foreign(const char* className) { return {className, false, false}; }
ListedWindow Barred(const char* className) { return {className, true, true}; }

// "<window> <line start or list> <wait>", one per step.
std::vector<std::string> Render(const std::vector<search::Step>& steps) {
    std::vector<std::string> out;
    for (const search::Step& s : steps) {
        std::string text = std::to_string(s.window) + " ";
        if (!s.lineStart) text += "list";
        else text += std::string(s.lineStart) + (s.wait == search::Wait::Full ? " full" : " quick");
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
        {"another program's toolkit windows and barred windows are not handed over",
         {Foreign(kFrame), Barred(kFrame), Foreign(kDialog), Barred(kSplash), App(kFrame)},
         false,
         {"4 xxxx Window : \" quick"}},
        {"the verbose search lists every other window but the toolkit's own and the splash being handed over",
         {App("TForm1"), App(search::kSunToolkitClass), App(kSplash), Foreign(kFrame), App(kDialog),
          Barred(kFrame), Foreign(kDialog), App("Shell_TrayWnd")},
         true,
         {"2 Window : \" full", "4 Window : \" quick", "0 list", "3 list", "5 list", "6 list", "7 list"}},
        {"a barred window is listed: it is the one in the way",
         {Barred(kSplash), Barred(kDialog)},
         true,
         {"0 list", "1 list"}},
        {"nothing to do", {App("Notepad"), Foreign(kSplash)}, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.steps, Render(search::PlanSearch(c.windows, c.verbose))) << c.what;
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
    void Log(const std::string& line) override { log.push_back(line); }
    void ShowSplash() override { splashes.push_back("window " + std::to_string(current_) + " after " + std::to_string(ms_) + " ms"); }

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

TEST(SearchRun, AnAnsweringWindowIsWokenOnceNamedAndRaised) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {1};
    const search::SearchResult result = search::RunSearch({App(kFrame)}, false, desktop);
    EXPECT_TRUE(result.found);
    EXPECT_TRUE(result.unanswered.empty());
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 1 wakes, 1 polls, 300 ms", "raise 0"}), desktop.Events());
    EXPECT_EQ((std::vector<std::string>{"xxxx Window : \"SunAwtFrame\" \"Zentrova\""}), desktop.log);
}

TEST(SearchRun, AWindowThatAnswersLateIsWokenBeforeEveryPoll) {
    FakeDesktop desktop;
    desktop.titles = {"Zentrova"};
    desktop.pollsToAnswer = {4};
    EXPECT_TRUE(search::RunSearch({App(kSplash)}, false, desktop).found);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 4 wakes, 4 polls, 3300 ms", "raise 0"}), desktop.Events());
}

TEST(SearchRun, TheFirstUnansweredWindowGetsTheFullWaitAndIsBarredTheToolkitWindowsAfterItOnePoll) {
    FakeDesktop desktop;
    desktop.titles = {"Splash", "Other program", "Zentrova", "Dialog", "Late splash"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever, FakeDesktop::kNever, 1, FakeDesktop::kNever};
    const search::SearchResult result =
        search::RunSearch({App(kSplash), App(kFrame), App(kAwtFrame), App(kDialog), App(kSplash)}, false, desktop);
    EXPECT_TRUE(result.found);
    // Only full waits bar: the splash windows, never the single polls.
    EXPECT_EQ((std::vector<size_t>{0, 4}), result.unanswered);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 4: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 300 ms",
                                        "hand over 2: 1 wakes, 1 polls, 300 ms",
                                        "hand over 3: 1 wakes, 1 polls, 300 ms", "raise 3"}),
              desktop.Events());
    EXPECT_EQ((std::vector<std::string>{
                  "No Answer : \"" + std::string(kSplash) + "\" \"Splash\"",
                  "No Answer : \"" + std::string(kSplash) + "\" \"Late splash\"",
                  "No Answer : \"SunAwtFrame\" \"Other program\"",
                  "No Answer : \"java.awt.Frame\" \"Zentrova\"",
                  "Window : \"SunAwtDialog\" \"Dialog\"",
              }),
              desktop.log);
}

TEST(SearchRun, AFrameGetsTheFullWaitWhileNothingHasGoneUnanswered) {
    FakeDesktop desktop;
    desktop.titles = {"Other program", "Zentrova"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, 1};
    const search::SearchResult result = search::RunSearch({App(kFrame), App(kFrame)}, false, desktop);
    EXPECT_EQ((std::vector<size_t>{0}), result.unanswered);
    EXPECT_EQ((std::vector<std::string>{"hand over 0: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 300 ms", "raise 1"}),
              desktop.Events());
}

// Once a full wait of the run went unanswered, later searches give every toolkit
// window one poll from the first on; the application's splash keeps its full wait.
TEST(SearchRun, AfterAnUnansweredFullWaitInTheRunEveryToolkitWindowGetsOnePoll) {
    FakeDesktop desktop;
    desktop.titles = {"Other 1", "Other 2", "Zentrova", "Splash"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever, 1, FakeDesktop::kNever};
    const search::SearchResult result =
        search::RunSearch({App(kFrame), App(kAwtFrame), App(kFrame), App(kSplash)}, false, desktop, true);
    EXPECT_TRUE(result.found);
    EXPECT_EQ((std::vector<size_t>{3}), result.unanswered) << "single polls bar nothing";
    EXPECT_EQ((std::vector<std::string>{"hand over 3: 11 wakes, 11 polls, 10300 ms",
                                        "hand over 0: 1 wakes, 1 polls, 300 ms",
                                        "hand over 1: 1 wakes, 1 polls, 300 ms",
                                        "hand over 2: 1 wakes, 1 polls, 300 ms", "raise 2"}),
              desktop.Events());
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
        search::RunSearch(windows, false, desktop, false, true);
        EXPECT_EQ(c.splashes, desktop.splashes) << c.what;
        FakeDesktop quiet;
        quiet.titles = desktop.titles;
        quiet.pollsToAnswer = c.polls;
        search::RunSearch(windows, false, quiet, false, false);
        EXPECT_TRUE(quiet.splashes.empty()) << c.what << ": a tick's search shows no splash of its own";
    }
}

TEST(SearchRun, UntitledWindowsAndWindowsClosedByAnEarlierHandOverArePassedBy) {
    FakeDesktop desktop;
    desktop.titles = {"", "Splash", "Zentrova", "Other"};
    desktop.pollsToAnswer = {1, 1, 1, 1};
    // The splash closes once the application answers it; its frame is still there.
    desktop.closesWhenAnswered = {{1, 3}};
    const search::SearchResult result =
        search::RunSearch({App(kFrame), App(kSplash), App(kFrame), App("Notepad")}, true, desktop);
    EXPECT_TRUE(result.found);
    EXPECT_EQ((std::vector<std::string>{"hand over 1: 1 wakes, 1 polls, 300 ms", "raise 1",
                                        "hand over 2: 1 wakes, 1 polls, 300 ms", "raise 2"}),
              desktop.Events());
    // The listing reads the titles when it gets there: "Other" closed meanwhile.
    EXPECT_EQ((std::vector<std::string>{"Window : \"" + std::string(kSplash) + "\" \"Splash\"",
                                        "xxxx Window : \"SunAwtFrame\" \"Zentrova\""}),
              desktop.log);
}

TEST(SearchRun, TheVerboseListNamesEachOtherWindowWithoutWakingIt) {
    FakeDesktop desktop;
    desktop.titles = {"Notes", "Their program"};
    desktop.pollsToAnswer = {FakeDesktop::kNever, FakeDesktop::kNever};
    const search::SearchResult result = search::RunSearch({App("Notepad"), Foreign(kFrame)}, true, desktop);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(desktop.Events().empty());
    EXPECT_EQ((std::vector<std::string>{"Window : \"Notepad\" \"Notes\"", "Window : \"SunAwtFrame\" \"Their program\""}),
              desktop.log);
}

} // namespace
