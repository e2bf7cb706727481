#include "DateTimeText.h"

#include <cctype>

namespace texts {

namespace {

// Date and time fields are never negative.
std::string Number(int value, int digits) {
    std::string text = std::to_string(value);
    if (text.size() < static_cast<std::string::size_type>(digits))
        text.insert(0, static_cast<std::string::size_type>(digits) - text.size(), '0');
    return text;
}

std::string FormatDate(const DateTime& t, const LocaleFormat& f) {
    const std::string& pattern = f.shortDate.empty() ? std::string("m/d/yy") : f.shortDate;
    std::string out;
    for (std::string::size_type i = 0; i < pattern.size();) {
        char c = pattern[i];
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'') {
            // Quoted text is copied without its quotes; '' stands for one quote.
            std::string::size_type end = pattern.find('\'', i + 1);
            if (end == i + 1) {
                out += '\'';
                i += 2;
                continue;
            }
            if (end == std::string::npos) end = pattern.size();
            out.append(pattern, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '/') {
            out += f.dateSeparator;
            ++i;
            continue;
        }
        if (lower != 'd' && lower != 'm' && lower != 'y') {
            out += c;
            ++i;
            continue;
        }
        std::string::size_type run = 1;
        while (i + run < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + run])) == static_cast<unsigned char>(lower))
            ++run;
        i += run;
        if (lower == 'd') {
            if (run == 1) out += Number(t.day, 1);
            else if (run == 2) out += Number(t.day, 2);
            else if (run == 3) out += f.shortDays[t.dayOfWeek % 7];
            else out += f.longDays[t.dayOfWeek % 7];
        } else if (lower == 'm') {
            if (run == 1) out += Number(t.month, 1);
            else if (run == 2) out += Number(t.month, 2);
            else if (run == 3) out += f.shortMonths[(t.month + 11) % 12];
            else out += f.longMonths[(t.month + 11) % 12];
        } else {
            if (run <= 2) out += Number(t.year % 100, 2);
            else out += Number(t.year, 4);
        }
    }
    return out;
}

std::string FormatTime(const DateTime& t, const LocaleFormat& f) {
    int hour = t.hour;
    if (f.twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string time = Number(hour, f.hourLeadingZero ? 2 : 1) + f.timeSeparator + Number(t.minute, 2) +
                       f.timeSeparator + Number(t.second, 2);
    if (!f.twelveHour) return time;
    const std::string& designator = t.hour < 12 ? f.am : f.pm;
    return f.designatorFirst ? designator + " " + time : time + " " + designator;
}

} // namespace

std::string DateTimeText(const DateTime& t, const LocaleFormat& f) {
    std::string text = FormatDate(t, f);
    if (t.hour != 0 || t.minute != 0 || t.second != 0) text += " " + FormatTime(t, f);
    return text;
}

} // namespace texts
