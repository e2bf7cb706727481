#include "SearchRules.h"

namespace search {

bool IsJavaToolkitClass(const std::string& c) {
    return c == kAwtFrameClass || c == kSunFrameClass || c == kSunDialogClass;
}

std::vector<Step> PlanSearch(const std::vector<ListedWindow>& windows, bool verbose) {
    std::vector<Step> steps;
    auto pass = [&](const char* one, const char* other, const char* lineStart, Wait wait) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const ListedWindow& w = windows[i];
            if (!w.application || w.barred) continue;
            if (w.className == one || (other && w.className == other)) steps.push_back({i, lineStart, wait});
        }
    };
    pass(kSplashClass, nullptr, "Window : \"", Wait::Full);
    pass(kAwtFrameClass, kSunFrameClass, "xxxx Window : \"", Wait::SinglePollOnceOneWentUnanswered);
    pass(kSunDialogClass, nullptr, "Window : \"", Wait::SinglePollOnceOneWentUnanswered);
    if (verbose) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const ListedWindow& w = windows[i];
            // Another program's Java windows are listed, and barred ones: they are in the
            // way. The application's others were handed over.
            const bool listed = w.barred || (IsJavaToolkitClass(w.className)
                                                 ? !w.application
                                                 : w.className != kSplashClass && w.className != kSunToolkitClass);
            if (listed) steps.push_back({i, nullptr, Wait::Full});
        }
    }
    return steps;
}

namespace {
// A pause of the wait; the one that reaches kSplashAfterMs shows the splash there.
void Pause(SearchDesktop& desktop, unsigned ms, unsigned& waited, bool& splashDue) {
    if (splashDue && waited + ms > kSplashAfterMs) {
        desktop.Pause(kSplashAfterMs - waited);
        splashDue = false;
        desktop.ShowSplash();
        desktop.Pause(waited + ms - kSplashAfterMs);
    } else {
        desktop.Pause(ms);
    }
    waited += ms;
}
} // namespace

Answer WaitForAnswer(SearchDesktop& desktop, bool singlePoll, bool& splashDue) {
    unsigned waited = 0;
    desktop.SendWakeUp();
    Pause(desktop, kFirstPauseMs, waited, splashDue);
    const int maxExtraPolls = singlePoll ? 0 : kMaxExtraPolls;
    for (int extraPolls = 0; !desktop.Answered(); ++extraPolls) {
        if (extraPolls == maxExtraPolls) return Answer::NoAnswer;
        desktop.SendWakeUp();
        Pause(desktop, kPollPauseMs, waited, splashDue);
    }
    return Answer::Answered;
}

SearchResult RunSearch(const std::vector<ListedWindow>& windows, bool verbose, SearchDesktop& desktop,
                       bool quickGiveUp, bool splashAfterASecond) {
    bool splashDue = splashAfterASecond;
    SearchResult result;
    bool oneWentUnanswered = quickGiveUp;
    for (const Step& step : PlanSearch(windows, verbose)) {
        const std::string title = desktop.TitleNow(step.window);
        if (title.empty()) continue;
        const std::string named = windows[step.window].className + "\" \"" + title + "\"";
        if (!step.lineStart) {
            desktop.Log("Window : \"" + named);
            continue;
        }
        desktop.BeginHandOver(step.window);
        const bool singlePoll = step.wait == Wait::SinglePollOnceOneWentUnanswered && oneWentUnanswered;
        if (WaitForAnswer(desktop, singlePoll, splashDue) == Answer::Answered) {
            result.found = true;
            desktop.Log(step.lineStart + named);
            desktop.Raise(step.window);
        } else {
            desktop.Log("No Answer : \"" + named);
            // A single poll proves nothing: only a full wait bars the window.
            if (!singlePoll) result.unanswered.push_back(step.window);
            oneWentUnanswered = true;
        }
    }
    return result;
}

} // namespace search
