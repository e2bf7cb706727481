#include "LocaleFormat.h"

#include <string>

namespace launcher {

namespace {

std::string Info(LCID locale, LCTYPE type, const char* fallback) {
    int size = GetLocaleInfoA(locale, type, nullptr, 0);
    if (size <= 0) return fallback;
    std::string value(static_cast<size_t>(size), '\0');
    size = GetLocaleInfoA(locale, type, &value[0], size);
    if (size <= 0) return fallback;
    value.resize(value.find('\0'));
    return value;
}

} // namespace

texts::LocaleFormat ThreadLocaleFormat() {
    const LCID locale = GetThreadLocale();
    texts::LocaleFormat f;
    f.shortDate = Info(locale, LOCALE_SSHORTDATE, "m/d/yy");
    f.dateSeparator = Info(locale, LOCALE_SDATE, "/");
    f.timeSeparator = Info(locale, LOCALE_STIME, ":");
    f.hourLeadingZero = Info(locale, LOCALE_ITLZERO, "0") == "1";
    f.twelveHour = Info(locale, LOCALE_ITIME, "0") == "0";
    f.am = Info(locale, LOCALE_S1159, "AM");
    f.pm = Info(locale, LOCALE_S2359, "PM");
    f.designatorFirst = Info(locale, LOCALE_ITIMEMARKPOSN, "0") == "1";
    for (int i = 0; i < 12; ++i) {
        f.shortMonths[i] = Info(locale, LOCALE_SABBREVMONTHNAME1 + i, "");
        f.longMonths[i] = Info(locale, LOCALE_SMONTHNAME1 + i, "");
    }
    // The locale numbers days from Monday; the formatter from Sunday.
    for (int i = 0; i < 7; ++i) {
        f.shortDays[(i + 1) % 7] = Info(locale, LOCALE_SABBREVDAYNAME1 + i, "");
        f.longDays[(i + 1) % 7] = Info(locale, LOCALE_SDAYNAME1 + i, "");
    }
    return f;
}

texts::DateTime FromSystemTime(const SYSTEMTIME& st) {
    texts::DateTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.dayOfWeek = st.wDayOfWeek;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    return t;
}

} // namespace launcher
