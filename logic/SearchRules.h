// The search's rules, apart from the desktop: which top-level windows a search
// hands the application over to and in which order, which lines it writes, how
// long it waits for an answer, when it gives up, and what the searches of one
// run remember from one another. The desktop side (reading windows, the
// datagram, the pauses) sits behind SearchDesktop.
#pragma once
#include <cstddef>
#include <cstdint>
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
constexpr unsigned kSplashDueAfterMs = 1000;

// A top-level window as the search finds it, before any pass.
struct ListedWindow {
    std::uintptr_t id;
    std::string className;
    // False for a toolkit window of another program.
    bool application;
    // Belongs to the process this launcher launched: raised last.
    bool launched;
};

// What the searches of one run remember from one another.
struct Memory {
    // The quick give-up: once a full wait has gone unanswered in this run, the
    // toolkit's windows get a single poll in every later search, so that other
    // programs of the runtime do not hold the application's hand-over once per window.
    bool quickGiveUp = false;
    // Windows that went unanswered through a full wait: a single poll from then on.
    std::vector<std::uintptr_t> waitedInFull;
    bool WaitedInFull(std::uintptr_t id) const;
};

enum class Wait {
    // The first poll and up to kMaxExtraPolls more.
    Full,
    // Full until the quick give-up (Memory::quickGiveUp), then the first poll only.
    FullUntilQuickGiveUp,
    // The first poll only.
    SinglePoll,
};

// A class of window the search hands the application over to, and how: the
// splash windows' pass first, then the frames', then the dialogs'. A window of the
// launched process among them is raised last.
struct HandedOverClass {
    const char* className;
    // Its pass: windows of one pass are taken in the order they are listed.
    int pass;
    // The start of the line written once the window answers.
    const char* lineStart;
    Wait wait;
};
// The classes the search hands over, each with its pass, its line and its wait:
// the rules order the passes by it, and the desktop reads a window's row from it.
extern const HandedOverClass kHandedOverClasses[4];
// The row of a class the search hands over; null for any other.
const HandedOverClass* HandedOverClassOf(const std::string& className);

struct Step {
    size_t window; // index in the list
    // A hand-over: the start of the line written once the window answers.
    // Null: a line of the verbose search's list of other windows.
    const char* lineStart;
    Wait wait;
};

// The passes in order: the splash windows, the frames, the dialogs, and, in a
// verbose search, the other windows listed. A window that went unanswered through
// a full wait, and a toolkit window after the quick give-up, get a single
// poll. Untitled windows are left out when their turn comes (Search), since a
// hand-over may close a window meanwhile.
std::vector<Step> PlanSearch(const std::vector<ListedWindow>& windows, bool verbose, const Memory& memory);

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
    // Puts a window that answered right behind another one (front).
    virtual void PlaceBehind(size_t window, size_t front) = 0;
    virtual void Log(const std::string& line) = 0;
    // False when the splash could not be made: the launcher's first tick tries again.
    // Failures: none; a splash that cannot be made never stops the search.
    virtual bool ShowSplash() = 0;
    // The launcher has ended meanwhile (the session's end arrives inside a pause):
    // the search stops at once, without a line more.
    virtual bool Ending() = 0;
};

enum class Answer { Answered, NoAnswer, Abandoned };

enum class Poll {
    // A wake-up and 300 ms, then up to kMaxExtraPolls more a second apart.
    Full,
    // A wake-up and 300 ms.
    Single,
    // Right after an unanswered wait of the same search: the wake-up names no
    // window, and the application has just had its 300 ms, so no pause.
    SingleAfterSilence,
};

// One window's wait: a wake-up and 300 ms, then polls with a wake-up and a
// second between them until it answers or the last poll went unanswered. With
// splashDue, the pause that reaches a second of waiting shows the splash there
// (once; splashDue is then cleared, and splashShown set when it could be made).
// Abandoned once the launcher is ending.
Answer WaitForAnswer(SearchDesktop& desktop, Poll poll, bool& splashDue, bool& splashShown);

// What a search found and learned.
struct Outcome {
    // A window answered.
    bool found = false;
    // The search showed the splash (splashDue).
    bool splashShown = false;
    // A window of the launched process was handed over, and so raised last.
    bool launchedRaised = false;
    // What the run's later searches remember: the memory it was given, with the
    // windows that went unanswered through a full wait added.
    Memory memory;
};

// One search over the windows listed now. The answer is the application's, not a
// window's: once it comes, the windows polled earlier in this search without it
// are handed over too, and those of the launched process are raised last and the
// others put behind them, so the application's own window ends up in front
// whichever window the answer met, in whichever order their threads carry it out.
// memory: what the run's earlier searches learned; the outcome carries it on.
// splashDue: the first hand-over that waits a second shows the splash.
Outcome Search(const std::vector<ListedWindow>& windows, bool verbose, SearchDesktop& desktop, const Memory& memory,
               bool splashDue = false);

} // namespace search
