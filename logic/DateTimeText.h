// The date-time text of the wake-up datagram: a pure function of the time and the
// locale's settings.
#pragma once
#include <array>
#include <string>

namespace texts {

struct LocaleFormat {
    std::string shortDate = "m/d/yy"; // LOCALE_SSHORTDATE
    std::string dateSeparator = "/";  // LOCALE_SDATE
    std::string timeSeparator = ":";  // LOCALE_STIME
    bool hourLeadingZero = false;     // LOCALE_ITLZERO == 1
    bool twelveHour = true;           // LOCALE_ITIME == 0
    std::string am = "AM";            // LOCALE_S1159
    std::string pm = "PM";            // LOCALE_S2359
    bool designatorFirst = false;     // LOCALE_ITIMEMARKPOSN == 1
    std::array<std::string, 12> shortMonths, longMonths;
    std::array<std::string, 7> shortDays, longDays; // Sunday first
};

struct DateTime {
    int year = 0, month = 1, day = 1;
    int dayOfWeek = 0; // 0 is Sunday
    int hour = 0, minute = 0, second = 0;
};

// The date by the short date pattern, then, unless the time is 00:00:00, a blank
// and the time.
std::string DateTimeText(const DateTime& t, const LocaleFormat& f);

} // namespace texts
