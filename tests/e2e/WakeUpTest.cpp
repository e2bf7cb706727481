// The wake-up datagram as a listener on 127.0.0.1:61000 sees it.
#include "Fixture.h"
#include "UdpTable.h"

#include <algorithm>
#include <cstdlib>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <vector>

namespace e2e {
namespace {

struct Datagram {
    std::string payload;
    int sourcePort = 0;
};

class UdpSocket {
public:
    explicit UdpSocket(int port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<u_short>(port));
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        DWORD timeout = 3000;
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    }
    ~UdpSocket() {
        closesocket(socket_);
        WSACleanup();
    }
    bool bound() const { return bound_; }
    bool Receive(Datagram& d) {
        char buffer[4096];
        sockaddr_in from{};
        int length = sizeof from;
        int n = recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) return false;
        d.payload.assign(buffer, static_cast<size_t>(n));
        d.sourcePort = ntohs(from.sin_port);
        return true;
    }
    void SendTo(int port, const std::string& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

private:
    SOCKET socket_ = INVALID_SOCKET;
    bool bound_ = false;
};

class WakeUp : public LauncherTest {
protected:
    // A runtime home without programs: nothing else binds port 61000. The failed
    // launch is reported in a box, dismissed here; the launcher's own ticks are
    // held, since a start that launched nothing ends on its first tick.
    std::unique_ptr<Launcher> StartWithoutApplication() {
        if (!held_) held_ = std::make_unique<LauncherTicksHeld>();
        EXPECT_TRUE(held_->ok());
        WriteRuntimeKey(kKey14, {Sz("JavaHome", std::string(kRoot) + "\\no-runtime")});
        auto launcher = Start();
        driver::MessageBoxInfo box = launcher->WaitMessageBox();
        EXPECT_TRUE(box.hwnd);
        driver::Dismiss(box);
        EXPECT_TRUE(launcher->WaitNoMessageBox());
        EXPECT_TRUE(launcher->WaitReady());
        EXPECT_TRUE(launcher->WaitLogLine("Application Not Started: ", 10000, true));
        return launcher;
    }
    std::unique_ptr<LauncherTicksHeld> held_;
    static std::string LastSend(const std::vector<std::string>& log) {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->rfind("Sending UDP :", 0) == 0) return it->substr(13);
        return "";
    }
};

TEST_F(WakeUp, SendGivesTwoIdenticalDatagramsFromPort61001AndOneLogLine) {
    UdpSocket listener(61000);
    ASSERT_TRUE(listener.bound());
    auto launcher = StartWithoutApplication();
    const size_t before = launcher->Log().size();
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    Datagram a, b, extra;
    ASSERT_TRUE(listener.Receive(a));
    ASSERT_TRUE(listener.Receive(b));
    ASSERT_TRUE(launcher->WaitLogLine("Sending UDP :" + a.payload, 5000));
    EXPECT_EQ(before + 1, launcher->Log().size());
    EXPECT_EQ(a.payload, b.payload);
    EXPECT_EQ(61001, a.sourcePort);
    EXPECT_EQ(61001, b.sourcePort);
    const std::string& suffix = kWakeUpWords;
    ASSERT_GT(a.payload.size(), suffix.size());
    EXPECT_EQ(suffix, a.payload.substr(a.payload.size() - suffix.size()));
    EXPECT_EQ(std::string::npos, a.payload.find_first_of(std::string("\r\n\0", 3)));
    EXPECT_EQ(a.payload, LastSend(launcher->Log()));
    EXPECT_FALSE(listener.Receive(extra)) << "exactly two datagrams";

    // Datagrams reaching the launcher's own port change nothing. A click queued behind
    // the datagram's notification is the barrier: its own line is all that is added.
    auto log = launcher->Log();
    UdpSocket sender(0);
    sender.SendTo(61001, "hello launcher");
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    Datagram c, d;
    ASSERT_TRUE(listener.Receive(c));
    ASSERT_TRUE(listener.Receive(d));
    ASSERT_TRUE(launcher->WaitLogLine("Sending UDP :" + c.payload, 5000));
    log.push_back("Sending UDP :" + c.payload);
    EXPECT_EQ(log, launcher->Log());
    EXPECT_TRUE(launcher->Running());

    // Closed after its wake-ups, it ends as a launcher does (exit code 0, read by the
    // fixture): its endpoint goes with its window.
    PostMessageA(launcher->form(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(launcher->WaitExit(10000));
}

// Nothing from the network reaches the endpoint, and no firewall prompt is raised.
TEST_F(WakeUp, TheEndpointIsBoundToLoopbackOnly) {
    ASSERT_TRUE(UdpAddressesOnPort(61001).empty()) << "port 61001 is free before the launcher starts";
    auto launcher = StartWithoutApplication();
    // The launch needs no socket: the endpoint comes with the first wake-up.
    EXPECT_TRUE(UdpAddressesOnPort(61001).empty()) << "no socket before the first wake-up";
    auto sends = [&] {
        int n = 0;
        for (const std::string& line : launcher->Log()) n += line.rfind("Sending UDP :", 0) == 0;
        return n;
    };
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    ASSERT_TRUE(driver::WaitUntil([&] { return sends() == 1; }, 5000));
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, UdpAddressesOnPort(61001));
    // Replaced before every send, and bound the same way again.
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    ASSERT_TRUE(driver::WaitUntil([&] { return sends() == 2; }, 5000));
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, UdpAddressesOnPort(61001));
}

// Each wake-up binds afresh: once the other socket has gone, the next one leaves from 61001.
TEST_F(WakeUp, DatagramsStillLeaveWhenAnotherSocketHoldsPort61001) {
    auto holder = std::make_unique<UdpSocket>(61001);
    ASSERT_TRUE(holder->bound());
    UdpSocket listener(61000);
    auto launcher = StartWithoutApplication();
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    Datagram a, b;
    ASSERT_TRUE(listener.Receive(a));
    ASSERT_TRUE(listener.Receive(b));
    EXPECT_NE(61001, a.sourcePort);
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, UdpAddressesOnPort(a.sourcePort))
        << "the replacement is bound to loopback, not by its first send to every address";
    EXPECT_EQ(a.payload, b.payload);
    EXPECT_TRUE(launcher->WaitLogLine("Sending UDP :" + a.payload, 5000));

    holder.reset();
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    ASSERT_TRUE(listener.Receive(a));
    EXPECT_EQ(61001, a.sourcePort) << "the port freed since the first wake-up";
}

TEST_F(WakeUp, ASecondLauncherRunsBesideTheFirstAndItsDatagramsStillLeave) {
    UdpSocket listener(61000);
    auto first = StartWithoutApplication();
    Datagram a, b;
    // The first launcher's endpoint comes with its first wake-up.
    ASSERT_TRUE(driver::Click(first->form(), "Send"));
    ASSERT_TRUE(listener.Receive(a));
    ASSERT_TRUE(listener.Receive(b));
    EXPECT_EQ(61001, a.sourcePort);
    auto second = Start();
    ASSERT_TRUE(second->WaitReady());
    ASSERT_NE(first->form(), second->form());
    ASSERT_TRUE(driver::Click(second->form(), "Send"));
    ASSERT_TRUE(listener.Receive(a));
    ASSERT_TRUE(listener.Receive(b));
    EXPECT_NE(61001, a.sourcePort) << "the first launcher holds 61001";
    ASSERT_TRUE(driver::Click(first->form(), "Send"));
    ASSERT_TRUE(listener.Receive(a));
    EXPECT_EQ(61001, a.sourcePort);
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(second->Running());
}

// The date-time text in the user's own locale, end to end. The run picks the locale
// (LANG and LC_ALL, with LOCPATH for locales compiled into the build) and names it
// in TESMIRO_EXPECTED_LOCALE. The expectation is the system's own formatting by
// that locale's short date pattern and time format.
struct LocaleKind {
    const char* name;
    const char* clock;     // LOCALE_ITIME: "0" 12-hour, "1" 24-hour
    const char* dateOrder; // LOCALE_IDATE: "0" month first, "1" day first
};
const LocaleKind kLocales[] = {{"en-US", "0", "0"}, {"de-DE", "1", "1"}};

std::string LocaleInfo(LCTYPE type) {
    char value[128] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, value, sizeof value);
    return value;
}

std::string SystemDateTimeText(const SYSTEMTIME& t) {
    char date[128] = "", time[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date, sizeof date);
    if (t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0) return date;
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

class WakeUpLocale : public WakeUp {};

TEST_F(WakeUpLocale, TheDatagramTextFollowsTheUsersLocale) {
    const char* wanted = std::getenv("TESMIRO_EXPECTED_LOCALE");
    ASSERT_TRUE(wanted) << "the run names the locale it set";
    const LocaleKind* kind = nullptr;
    for (const LocaleKind& k : kLocales)
        if (std::string(wanted) == k.name) kind = &k;
    ASSERT_TRUE(kind) << wanted;
    // The session really runs in that locale, of the kind this case is for.
    ASSERT_EQ(kind->name, LocaleInfo(LOCALE_SNAME));
    ASSERT_EQ(kind->clock, LocaleInfo(LOCALE_ITIME));
    ASSERT_EQ(kind->dateOrder, LocaleInfo(LOCALE_IDATE));

    UdpSocket listener(61000);
    ASSERT_TRUE(listener.bound());
    auto launcher = StartWithoutApplication();
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    ASSERT_TRUE(driver::Click(launcher->form(), "Send"));
    Datagram a;
    ASSERT_TRUE(listener.Receive(a));
    GetLocalTime(&after);

    // Any second from the click to the datagram's arrival.
    std::vector<std::string> candidates;
    ULARGE_INTEGER t, end;
    FILETIME ft;
    SystemTimeToFileTime(&before, &ft);
    t.LowPart = ft.dwLowDateTime, t.HighPart = ft.dwHighDateTime;
    SystemTimeToFileTime(&after, &ft);
    end.LowPart = ft.dwLowDateTime, end.HighPart = ft.dwHighDateTime;
    t.QuadPart -= t.QuadPart % 10000000;
    for (; t.QuadPart <= end.QuadPart; t.QuadPart += 10000000) {
        ft.dwLowDateTime = t.LowPart, ft.dwHighDateTime = t.HighPart;
        SYSTEMTIME st;
        FileTimeToSystemTime(&ft, &st);
        candidates.push_back(SystemDateTimeText(st) + kWakeUpWords);
    }
    EXPECT_NE(candidates.end(), std::find(candidates.begin(), candidates.end(), a.payload))
        << a.payload << " is none of " << ::testing::PrintToString(candidates);
}

} // namespace
} // namespace e2e
