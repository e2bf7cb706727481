// What a form lends out it takes back: a timer or an endpoint that is gone gets no
// more messages, one registered twice or outliving its form is a fault, a window the system destroys leaves the form without a handle, and
// the font lasts as long as the controls that draw with it. What a hold keeps it
// delivers afterwards, in order, ticks as one, never inside an open box, and not
// at all once the form has begun to close. A form closed by its own show handler
// never appears; activated again, a form gives the focus back to the control
// that had it. The application's box never lifts itself over another launcher's
// box.
#include "Application.h"
#include "Form.h"
#include "Lifetimes.h"
#include "UdpEndpoint.h"
#include "Timer.h"

#include <gtest/gtest.h>

#include <ws2tcpip.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <utility>

namespace {

class PlainForm : public win::TForm {
public:
    PlainForm() { CreateHandle({"TesmiroOwnershipTest", "ownership test", WS_POPUP, 0, 0, 0, 50, 50, 0}); }
    using TForm::CreateChild;
};

void PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

// Each owner that goes is followed by another in the very same memory, as a heap
// would often do: a form that still held the gone one would reach the new one
// through the gone one's id or message.
template <typename T>
struct Reused {
    alignas(T) unsigned char storage[sizeof(T)];
    T* object = nullptr;
    template <typename... Args>
    T& Make(Args&&... args) {
        Drop();
        return *(object = new (storage) T(std::forward<Args>(args)...));
    }
    void Drop() {
        if (object) object->~T();
        object = nullptr;
    }
    ~Reused() { Drop(); }
};

TEST(FormOwners, ATimerThatIsGoneGetsNoTicks) {
    PlainForm form;
    Reused<win::TTimer> timers;
    timers.Make(form, 1, 600000).SetEnabled(true);
    int ticks = 0;
    win::TTimer& next = timers.Make(form, 2, 600000);
    next.OnTimer = [&] { ++ticks; };
    next.SetEnabled(true);

    SendMessageA(form.Handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(0, ticks) << "a tick of the timer that is gone";
    SendMessageA(form.Handle(), WM_TIMER, 2, 0);
    EXPECT_EQ(1, ticks);
}

TEST(FormOwners, AnEndpointThatIsGoneGetsNoNotifications) {
    constexpr UINT kGoneMessage = WM_APP + 50, kNextMessage = WM_APP + 51;
    constexpr int kPort = 61123;
    PlainForm form;
    Reused<win::UdpEndpoint> endpoints;
    endpoints.Make(form, kGoneMessage);
    win::UdpEndpoint& next = endpoints.Make(form, kNextMessage);
    int received = 0;
    next.OnDataReceived = [&](win::UdpEndpoint*, int, const std::string&, int) { ++received; };
    next.SetLocalPort(kPort);

    win::Socket sender(socket(AF_INET, SOCK_DGRAM, 0));
    ASSERT_TRUE(sender);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(2, sendto(sender.get(), "hi", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    // The datagram waits in the socket; a stale handler for the old message would read it.
    WPARAM anySocket = 0;
    PumpUntil([&] {
        MSG msg;
        if (!PeekMessageA(&msg, form.Handle(), kNextMessage, kNextMessage, PM_NOREMOVE)) return false;
        anySocket = msg.wParam;
        return true;
    });
    ASSERT_NE(0u, anySocket) << "the endpoint was told of the datagram";
    SendMessageA(form.Handle(), kGoneMessage, anySocket, WSAMAKESELECTREPLY(FD_READ, 0));
    EXPECT_EQ(0, received) << "read through the endpoint that is gone";
    PumpUntil([&] { return received == 1; });
    EXPECT_EQ(1, received);
}

// The faults a lifetime can have, each told once; a registration whose form went
// first touches nothing of it afterwards.
std::vector<std::string> g_faults;
struct FaultsRecorded {
    FaultsRecorded() : previous(win::SetLifetimeFaultHandler([](const char* what) { g_faults.push_back(what); })) {
        g_faults.clear();
    }
    ~FaultsRecorded() { win::SetLifetimeFaultHandler(previous); }
    win::LifetimeFaultHandler previous;
};

TEST(FormOwners, ARegistrationMadeTwiceOrLeftBehindIsAFault) {
    constexpr UINT kMessage = WM_APP + 52;
    struct Case {
        const char* name;
        std::function<void()> play;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"each goes before its form",
         [] {
             PlainForm form;
             win::TTimer timer(form, 1, 600000);
             const auto handler = form.OnMessage(kMessage, [](WPARAM, LPARAM) {});
         },
         {}},
        {"a timer id twice",
         [] {
             PlainForm form;
             win::TTimer first(form, 1, 600000), second(form, 1, 600000);
         },
         {"a timer registered twice"}},
        {"a message twice",
         [] {
             PlainForm form;
             const auto first = form.OnMessage(kMessage, [](WPARAM, LPARAM) {});
             const auto second = form.OnMessage(kMessage, [](WPARAM, LPARAM) {});
         },
         {"a message handler registered twice"}},
        {"a handler left behind",
         [] {
             auto form = std::make_unique<PlainForm>();
             const auto handler = form->OnMessage(kMessage, [](WPARAM, LPARAM) {});
             form.reset();
             EXPECT_EQ(nullptr, handler.Form());
         },
         {"a registration outlived its window"}},
        {"a timer and an endpoint left behind",
         [] {
             auto form = std::make_unique<PlainForm>();
             win::TTimer timer(*form, 1, 600000);
             timer.SetEnabled(true);
             win::UdpEndpoint endpoint(*form, kMessage);
             form.reset();
             // Both go afterwards without reaching the form.
         },
         {"a registration outlived its window", "a registration outlived its window"}},
    };
    for (const Case& c : cases) {
        FaultsRecorded recorded;
        c.play();
        EXPECT_EQ(c.faults, g_faults) << c.name;
    }
}

TEST(FormOwners, AWindowDestroyedFromOutsideLeavesTheFormWithoutAHandle) {
    PlainForm form;
    ASSERT_TRUE(DestroyWindow(form.Handle()));
    EXPECT_EQ(nullptr, form.Handle());
}

WNDPROC g_buttonProc = nullptr;
DWORD g_fontTypeAtDestroy = 0;

LRESULT CALLBACK WatchFontAtDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        g_fontTypeAtDestroy = GetObjectType(reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    return CallWindowProcA(g_buttonProc, hwnd, message, wParam, lParam);
}

TEST(FormOwners, TheFontOutlivesTheControlsThatUseIt) {
    {
        PlainForm form;
        HWND button = form.CreateChild("BUTTON", "ok", BS_PUSHBUTTON, 0, 0, 0, 40, 20, 1);
        ASSERT_EQ(reinterpret_cast<WPARAM>(form.Font()), static_cast<WPARAM>(SendMessageA(button, WM_GETFONT, 0, 0)));
        g_buttonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchFontAtDestroy)));
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), g_fontTypeAtDestroy) << "the control's font was deleted before it";
}

// A form whose clicks and ticks write into a record.
struct RecordingForm {
    PlainForm form;
    win::TTimer timer{form, 1, 600000};
    std::vector<std::string> record;
    RecordingForm() {
        form.OnClick(7, [this] { record.push_back("click 7"); });
        form.OnClick(8, [this] { record.push_back("click 8"); });
        timer.OnTimer = [this] { record.push_back("tick"); };
        timer.SetEnabled(true);
    }
    void Click(int id) { SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void Tick() { SendMessageA(form.Handle(), WM_TIMER, 1, 0); }
    // Retrieves and dispatches this thread's messages until nothing arrives for a while.
    void Pump() {
        for (int quiet = 0; quiet < 5;) {
            MSG msg;
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
                quiet = 0;
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                ++quiet;
            }
        }
    }
};

TEST(FormHold, WhatArrivesDuringAHoldRunsAfterItInOrderWithTicksAsOne) {
    RecordingForm f;
    {
        win::TForm::HandlerHold hold(f.form);
        f.Click(7);
        f.Tick();
        f.Tick();
        f.Click(8);
        f.Tick();
        f.Pump();
        EXPECT_TRUE(f.record.empty()) << "nothing runs while the hold lives";
    }
    f.Pump();
    EXPECT_EQ((std::vector<std::string>{"click 7", "tick", "click 8"}), f.record);
}

// A kept click whose handler opens a box: the rest of what was kept waits until
// that box has closed, though the box's loop retrieves its deliveries.
TEST(FormHold, WhatWasKeptWaitsForAnOpenBoxToClose) {
    RecordingForm f;
    f.form.OnClick(7, [&f] {
        win::TForm::BoxOpen box(&f.form);
        f.record.push_back("box open");
        f.Pump();
        f.Click(8);
        f.record.push_back("box closes");
    });
    {
        win::TForm::HandlerHold hold(f.form);
        f.Click(7);
        f.Tick();
    }
    f.Pump();
    EXPECT_EQ((std::vector<std::string>{"box open", "click 8", "box closes", "tick"}), f.record)
        << "the kept tick ran inside the box's loop, or input the box's loop dispatches itself did not";
}

// The application's main form, as the launcher window is: its kept input must wait
// for the application's own boxes, which no test of the form alone opens.
struct MainFormWithRecord : PlainForm {
    win::TTimer timer{*this, 1, 600000};
    std::vector<std::string> record;
    MainFormWithRecord() {
        OnClick(7, [this] { record.push_back("click"); });
        timer.OnTimer = [this] { record.push_back("tick"); };
        timer.SetEnabled(true);
    }
};

// Made once: it belongs to the application until the process ends.
MainFormWithRecord& ApplicationMainForm() {
    static MainFormWithRecord* form = win::Application().CreateForm<MainFormWithRecord>();
    return *form;
}

// Another thread plays the user: it finds the box, has the box's loop run the
// form's handler for a message posted behind the kept input, then answers the box.
struct BoxAnswerer {
    const char* caption;
    HWND form;
    UINT marker;
    HANDLE markerRan;
    bool found = false;

    static DWORD WINAPI Run(void* self) {
        auto& a = *static_cast<BoxAnswerer*>(self);
        HWND box = nullptr;
        for (int i = 0; i < 2000 && !(box = FindWindowA("#32770", a.caption)); ++i) Sleep(10);
        if (!box) return 0;
        a.found = true;
        PostMessageA(a.form, a.marker, 0, 0);
        WaitForSingleObject(a.markerRan, 10000);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return 0;
    }
};

TEST(FormHold, WhatWasKeptWaitsForTheApplicationsBoxToClose) {
    constexpr UINT kMarker = WM_APP + 60;
    constexpr const char* kCaption = "Tesmiro kept input test";
    MainFormWithRecord& form = ApplicationMainForm();
    ASSERT_EQ(&form, win::Application().MainForm());
    form.record.clear();
    win::Handle markerRan(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(markerRan);
    const auto marker = form.OnMessage(kMarker, [&](WPARAM, LPARAM) {
        form.record.push_back("inside the box");
        SetEvent(markerRan.get());
    });
    {
        win::TForm::HandlerHold hold(form);
        SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
        SendMessageA(form.Handle(), WM_TIMER, 1, 0);
    }
    // The hold's end has posted the deliveries: the box's loop retrieves them first.
    BoxAnswerer answerer{kCaption, form.Handle(), kMarker, markerRan.get()};
    win::Handle thread(CreateThread(nullptr, 0, BoxAnswerer::Run, &answerer, 0, nullptr));
    ASSERT_TRUE(thread);
    win::Application().ShowBox("kept input waits", kCaption, MB_ICONINFORMATION);
    form.record.push_back("box closed");
    WaitForSingleObject(thread.get(), INFINITE);
    PumpUntil([&] { return form.record.size() >= 4; });
    ASSERT_TRUE(answerer.found) << "no box";
    EXPECT_EQ((std::vector<std::string>{"inside the box", "box closed", "click", "tick"}), form.record)
        << "the kept click or tick ran inside the box's loop";
}

TEST(FormHold, AClosingFormDropsWhatWasKeptAndKeepsNothingMore) {
    RecordingForm f;
    {
        win::TForm::HandlerHold hold(f.form);
        f.Click(7);
        f.form.Close();
        f.Click(8);
        f.Tick();
    }
    f.Pump();
    EXPECT_TRUE(f.record.empty());
}

// Another launcher's box, in a thread of its own.
DWORD WINAPI AnotherLaunchersBox(void* caption) {
    MessageBoxA(nullptr, "Application Not Started", static_cast<const char*>(caption), MB_OK | MB_TOPMOST | MB_TASKMODAL);
    return 0;
}

bool LiesAbove(HWND upper, HWND lower) {
    for (HWND above = GetWindow(lower, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
        if (above == upper) return true;
    return false;
}

// Released at each look of the box watcher: the only thread timer with a procedure
// of its own in the box's loop.
HANDLE g_boxLooks = nullptr;
LRESULT CALLBACK CountBoxLooks(int code, WPARAM removal, LPARAM message) {
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER && !msg->hwnd && msg->lParam)
        ReleaseSemaphore(g_boxLooks, 1, nullptr);
    return CallNextHookEx(nullptr, code, removal, message);
}

struct HookTraits {
    static HHOOK invalid() { return nullptr; }
    static void close(HHOOK h) { UnhookWindowsHookEx(h); }
};

// Plays another launcher: once this program's box is up, it shows its own over it,
// looks at the order after each of three looks of this program's box, and answers
// both boxes. A look is whole once the next one has been retrieved.
struct LauncherWithABox {
    static constexpr const char* kOurs = "Tesmiro box order test";
    static constexpr const char* kTheirs = "Another launcher";
    static constexpr int kLooks = 3;
    DWORD boxThread;
    bool bothUp = false, theirsAboveAtFirst = false, looked = false, theirsStayedAbove = true;

    static DWORD WINAPI Run(void* self) {
        auto& o = *static_cast<LauncherWithABox*>(self);
        HWND ours = nullptr, theirs = nullptr;
        for (int i = 0; i < 2000 && !(ours = FindWindowA("#32770", kOurs)); ++i) Sleep(10);
        if (!ours) return 0;
        win::Handle other(CreateThread(nullptr, 0, AnotherLaunchersBox, const_cast<char*>(kTheirs), 0, nullptr));
        for (int i = 0; other && i < 2000 && !((theirs = FindWindowA("#32770", kTheirs)) && GetForegroundWindow() == theirs);
             ++i)
            Sleep(10);
        o.bothUp = theirs && GetForegroundWindow() == theirs;
        if (o.bothUp) {
            // Always on top, as a launcher's box is as it comes up.
            SetWindowPos(theirs, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            o.theirsAboveAtFirst = LiesAbove(theirs, ours);
            win::Handle looks(CreateSemaphoreA(nullptr, 0, 1000, nullptr));
            g_boxLooks = looks.get();
            win::UniqueHandle<HHOOK, HookTraits> hook(SetWindowsHookExA(WH_GETMESSAGE, CountBoxLooks, nullptr, o.boxThread));
            auto nextLook = [&] { return WaitForSingleObject(looks.get(), 5000) == WAIT_OBJECT_0; };
            o.looked = looks && hook && nextLook();
            for (int i = 0; o.looked && i < kLooks; ++i) {
                o.looked = nextLook();
                if (!LiesAbove(theirs, ours)) o.theirsStayedAbove = false;
            }
        }
        if (theirs) PostMessageA(theirs, WM_COMMAND, IDOK, 0);
        if (other) WaitForSingleObject(other.get(), 5000);
        PostMessageA(ours, WM_COMMAND, IDOK, 0);
        return 0;
    }
};

// This program's box keeps itself in front of always-on-top windows, but never lifts
// itself over another launcher's box that came up over it: boxes do not fight.
TEST(ApplicationBox, StaysUnderAnotherLaunchersBoxThatCameUpOverIt) {
    LauncherWithABox other{GetCurrentThreadId()};
    win::Handle thread(CreateThread(nullptr, 0, LauncherWithABox::Run, &other, 0, nullptr));
    ASSERT_TRUE(thread);
    win::Application().ShowBox("box order", LauncherWithABox::kOurs, MB_ICONINFORMATION);
    WaitForSingleObject(thread.get(), INFINITE);
    ASSERT_TRUE(other.bothUp);
    ASSERT_TRUE(other.theirsAboveAtFirst) << "the other launcher's box came up under this one";
    ASSERT_TRUE(other.looked) << "this program's box did not look";
    EXPECT_TRUE(other.theirsStayedAbove) << "this program's box lifted itself over the other launcher's";
}

// Activated again, a form gives the focus back to the control that had it (the
// launcher's log box), not to the first in the tab order.
TEST(FormFocus, ComesBackToTheControlThatHadItWhenTheFormIsActivatedAgain) {
    PlainForm form, other;
    const HWND first = form.CreateChild("BUTTON", "first", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 40, 20, 1);
    const HWND second = form.CreateChild("EDIT", "", ES_MULTILINE | WS_TABSTOP, 0, 0, 25, 40, 20, 2);
    ShowWindow(other.Handle(), SW_SHOW);
    ShowWindow(form.Handle(), SW_SHOW);
    SetActiveWindow(form.Handle());
    ASSERT_EQ(first, GetFocus()) << "the first control in the tab order at the first activation";
    SetFocus(second);
    ASSERT_EQ(second, GetFocus());
    SetActiveWindow(other.Handle());
    ASSERT_EQ(other.Handle(), GetActiveWindow());
    ASSERT_NE(second, GetFocus());
    SetActiveWindow(form.Handle());
    ASSERT_EQ(form.Handle(), GetActiveWindow());
    EXPECT_EQ(second, GetFocus());
}

// A show handler may close its form: a close request during the first start's box does.
class ClosingInShow : public PlainForm {
public:
    explicit ClosingInShow(bool closes) : closes_(closes) {}

protected:
    void DoShow() override {
        if (closes_) Close();
    }

private:
    bool closes_;
};

TEST(FormShow, AFormClosedByItsShowHandlerStaysHidden) {
    struct Case {
        const char* name;
        bool closes;
    };
    for (const Case& c : {Case{"shown", false}, Case{"closed by its show handler", true}}) {
        SCOPED_TRACE(c.name);
        ClosingInShow form(c.closes);
        form.Show();
        EXPECT_EQ(!c.closes, IsWindowVisible(form.Handle()) != FALSE);
    }
}

} // namespace
