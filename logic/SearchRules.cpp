#include "SearchRules.h"

#include <algorithm>

namespace search {

bool IsJavaToolkitClass(const std::string& c) {
    return c == kAwtFrameClass || c == kSunFrameClass || c == kSunDialogClass;
}

const HandedOverClass kHandedOverClasses[4] = {
    {kSplashClass, 0, "Window : \"", Wait::Full},
    {kAwtFrameClass, 1, "xxxx Window : \"", Wait::FullUntilQuickGiveUp},
    {kSunFrameClass, 1, "xxxx Window : \"", Wait::FullUntilQuickGiveUp},
    {kSunDialogClass, 2, "Window : \"", Wait::FullUntilQuickGiveUp},
};

const HandedOverClass* HandedOverClassOf(const std::string& className) {
    for (const HandedOverClass& c : kHandedOverClasses)
        if (className == c.className) return &c;
    return nullptr;
}

bool Memory::WaitedInFull(std::uintptr_t id) const {
    return std::find(waitedInFull.begin(), waitedInFull.end(), id) != waitedInFull.end();
}

std::vector<Step> PlanSearch(const std::vector<ListedWindow>& windows, bool verbose, const Memory& memory) {
    std::vector<Step> steps;
    int passes = 0;
    for (const HandedOverClass& c : kHandedOverClasses) passes = std::max(passes, c.pass + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const ListedWindow& w = windows[i];
            const HandedOverClass* handedOver = HandedOverClassOf(w.className);
            if (!w.application || !handedOver || handedOver->pass != pass) continue;
            // A window that kept silent through a full wait may still be the
            // application's, only slow: it is polled once in every later search.
            steps.push_back({i, handedOver->lineStart, memory.WaitedInFull(w.id) ? Wait::SinglePoll : handedOver->wait});
        }
    }
    if (verbose) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const ListedWindow& w = windows[i];
            // Another program's Java windows are listed, and those that kept silent
            // through a full wait: they are in the way. The application's others
            // were handed over.
            const bool listed = memory.WaitedInFull(w.id) ||
                                (IsJavaToolkitClass(w.className)
                                     ? !w.application
                                     : w.className != kSplashClass && w.className != kSunToolkitClass);
            if (listed) steps.push_back({i, nullptr, Wait::Full});
        }
    }
    return steps;
}

namespace {
// A pause of the wait; the one that reaches kSplashDueAfterMs shows the splash there.
void Pause(SearchDesktop& desktop, unsigned ms, unsigned& waited, bool& splashDue, bool& splashShown) {
    if (splashDue && waited + ms > kSplashDueAfterMs) {
        desktop.Pause(kSplashDueAfterMs - waited);
        if (desktop.Ending()) return;
        splashDue = false;
        splashShown = desktop.ShowSplash();
        desktop.Pause(waited + ms - kSplashDueAfterMs);
    } else {
        desktop.Pause(ms);
    }
    waited += ms;
}
} // namespace

Answer WaitForAnswer(SearchDesktop& desktop, Poll poll, bool& splashDue, bool& splashShown) {
    unsigned waited = 0;
    desktop.SendWakeUp();
    if (poll != Poll::SingleAfterSilence) Pause(desktop, kFirstPauseMs, waited, splashDue, splashShown);
    const int maxExtraPolls = poll == Poll::Full ? kMaxExtraPolls : 0;
    for (int extraPolls = 0;; ++extraPolls) {
        if (desktop.Ending()) return Answer::Abandoned;
        if (desktop.Answered()) return Answer::Answered;
        if (extraPolls == maxExtraPolls) return Answer::NoAnswer;
        desktop.SendWakeUp();
        Pause(desktop, kPollPauseMs, waited, splashDue, splashShown);
    }
}

Outcome Search(const std::vector<ListedWindow>& windows, bool verbose, SearchDesktop& desktop,
               const Memory& earlier, bool splashDue) {
    Outcome outcome;
    bool splashShown = false;
    outcome.memory = earlier;
    Memory& memory = outcome.memory;
    struct Silent {
        size_t window;
        const char* lineStart;
    };
    // Polled in this search before the answer came.
    std::vector<Silent> silent;
    // The last wait of this search went unanswered: a single poll after it need not
    // give the application its 300 ms again. Else every silent window would stretch
    // each tick's search by 300 ms, and the run's 101 ticks far past 50 s.
    bool lastWaitSilent = false;
    std::vector<size_t> handedOver;
    auto handOver = [&](size_t window, const char* lineStart, const std::string& title) {
        desktop.Log(lineStart + windows[window].className + "\" \"" + title + "\"");
        desktop.Raise(window);
        handedOver.push_back(window);
    };
    for (const Step& step : PlanSearch(windows, verbose, memory)) {
        const ListedWindow& w = windows[step.window];
        const std::string title = desktop.TitleNow(step.window);
        if (title.empty()) continue;
        if (!step.lineStart) {
            if (std::find(handedOver.begin(), handedOver.end(), step.window) == handedOver.end())
                desktop.Log("Window : \"" + w.className + "\" \"" + title + "\"");
            continue;
        }
        desktop.BeginHandOver(step.window);
        const bool fullWait =
            step.wait == Wait::Full || (step.wait == Wait::FullUntilQuickGiveUp && !memory.quickGiveUp);
        const Poll poll = fullWait ? Poll::Full : lastWaitSilent ? Poll::SingleAfterSilence : Poll::Single;
        const Answer answer = WaitForAnswer(desktop, poll, splashDue, splashShown);
        if (answer == Answer::Abandoned) break;
        lastWaitSilent = answer == Answer::NoAnswer;
        if (answer == Answer::Answered) {
            outcome.found = true;
            handOver(step.window, step.lineStart, title);
            // The answer may have come for one of them: it names no window.
            for (const Silent& s : silent) {
                const std::string earlierTitle = desktop.TitleNow(s.window);
                if (earlierTitle.empty()) continue;
                desktop.BeginHandOver(s.window);
                handOver(s.window, s.lineStart, earlierTitle);
            }
            silent.clear();
        } else {
            desktop.Log("No Answer : \"" + w.className + "\" \"" + title + "\"");
            silent.push_back({step.window, step.lineStart});
            // A single poll proves nothing: only a full wait counts.
            if (fullWait) {
                if (!memory.WaitedInFull(w.id)) memory.waitedInFull.push_back(w.id);
                memory.quickGiveUp = true;
            }
        }
    }
    // The launched process's windows end up in front of any other program's. Each
    // program carries out its raise in its own time: the others are also put
    // behind the launched window raised last, which holds whichever comes first.
    if (!handedOver.empty() && !desktop.Ending()) {
        const size_t kNone = windows.size();
        size_t front = windows[handedOver.back()].launched ? handedOver.back() : kNone;
        if (front == kNone) {
            for (size_t window : handedOver) {
                if (!windows[window].launched) continue;
                desktop.Raise(window);
                front = window;
            }
        }
        for (size_t window : handedOver)
            if (front != kNone && !windows[window].launched) desktop.PlaceBehind(window, front);
    }
    outcome.splashShown = splashShown;
    for (size_t window : handedOver) outcome.launchedRaised = outcome.launchedRaised || windows[window].launched;
    return outcome;
}

} // namespace search
