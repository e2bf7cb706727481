// The search's rules, apart from the desktop: which top-level windows a search
// hands the application over to and in which order, which lines it writes, how
// long it waits for an answer and when it gives up. The desktop side (reading
// windows, the datagram, the pauses) sits behind SearchDesktop.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace search {

// Class names the search knows. The toolkit's classes are shared by every Java program.
constexpr const char* kSplashClass = "kardven.r3n.zentrova.util.SplashScreen";
constexpr const char* kAwtFrameClass = "java.awt.Frame";
constexpr const char* kSunFrameClass = "SunAwtFrame";
constexpr const char* kSunDialogClass = "SunAwtDialog";
constexpr const char* kSunToolkitClass = "SunAwtToolkit";

bool IsJavaToolkitClass(const std::string& className);

// Polls after the first one before a window counts as not answering.
constexpr int kMaxExtraPolls = 10;
constexpr unsigned kFirstPauseMs = 300;
constexpr unsigned kPollPauseMs = 1000;
// How long a hand-over of the start sequence's own search may wait with nothing
// on the screen before the splash shows.
constexpr unsigned kSplashAfterMs = 1000;

// A top-level window as the search finds it, before any pass.
struct ListedWindow {
    std::string className;
    // False for a toolkit window of another program.
    bool application;
    // Went unanswered after a full wait in an earlier search: never handed over again.
    bool barred;
};

enum class Wait {
    // The first poll and up to kMaxExtraPolls more.
    Full,
    // Full until a window has gone unanswered after a full wait in this run, then
    // the first poll only: other Java programs are likely open and must not hold
    // the launch or the hand-over.
    SinglePollOnceOneWentUnanswered,
};

struct Step {
    size_t window; // index in the list
    // A hand-over: the start of the line written once the window answers.
    // Null: a line of the verbose search's list of other windows.
    const char* lineStart;
    Wait wait;
};

// The passes in order: the splash windows, the frames, the dialogs, and, in a
// verbose search, the other windows listed. Untitled windows are left out when
// their turn comes (RunSearch), since a hand-over may close a window meanwhile.
std::vector<Step> PlanSearch(const std::vector<ListedWindow>& windows, bool verbose);

// What a search does to the desktop.
class SearchDesktop {
public:
    virtual ~SearchDesktop() = default;
    // The window's title now: empty when it has none or has closed meanwhile.
    virtual std::string TitleNow(size_t window) = 0;
    // A hand-over begins: the window's process may take the foreground.
    virtual void BeginHandOver(size_t window) = 0;
    virtual void SendWakeUp() = 0;
    virtual void Pause(unsigned ms) = 0;
    // Whether the application has answered a wake-up.
    virtual bool Answered() = 0;
    // Brings a window that answered forward.
    virtual void Raise(size_t window) = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void ShowSplash() = 0;
};

enum class Answer { Answered, NoAnswer };

// One window's wait: a wake-up and 300 ms, then polls with a wake-up and a
// second between them until it answers or the last poll went unanswered. With
// splashDue, the pause that reaches a second of waiting shows the splash there
// (once; splashDue is then cleared).
Answer WaitForAnswer(SearchDesktop& desktop, bool singlePoll, bool& splashDue);

struct SearchResult {
    bool found = false;
    // Windows that went unanswered after a full wait, for the caller to bar.
    std::vector<size_t> unanswered;
};

// quickGiveUp: a full wait has gone unanswered earlier in this run, so the
// toolkit's windows get the single poll from the first on.
// splashAfterASecond: the first hand-over that waits a second shows the splash.
SearchResult RunSearch(const std::vector<ListedWindow>& windows, bool verbose, SearchDesktop& desktop,
                       bool quickGiveUp = false, bool splashAfterASecond = false);

} // namespace search
