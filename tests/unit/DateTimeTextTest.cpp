#include "DateTimeText.h"

#include <gtest/gtest.h>

namespace {

texts::LocaleFormat German() {
    texts::LocaleFormat f;
    f.shortDate = "dd.MM.yyyy";
    f.dateSeparator = ".";
    f.timeSeparator = ":";
    f.hourLeadingZero = true;
    f.twelveHour = false;
    return f;
}

texts::LocaleFormat UnitedStates(bool designatorFirst = false, bool leadingZero = false) {
    texts::LocaleFormat f;
    f.shortDate = "M/d/yy";
    f.dateSeparator = "/";
    f.timeSeparator = ":";
    f.hourLeadingZero = leadingZero;
    f.twelveHour = true;
    f.am = "AM";
    f.pm = "PM";
    f.designatorFirst = designatorFirst;
    f.shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    f.longMonths = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    f.shortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    f.longDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return f;
}

texts::DateTime At(int y, int mo, int d, int dow, int h, int mi, int s) {
    texts::DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.dayOfWeek = dow;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

struct Case {
    const char* name;
    texts::LocaleFormat format;
    texts::DateTime time;
    const char* text;
};

TEST(DateTimeText, LocaleTable) {
    texts::LocaleFormat dashes = UnitedStates();
    dashes.shortDate = "yyyy/MM/dd";
    dashes.dateSeparator = "-";
    texts::LocaleFormat names = UnitedStates();
    names.shortDate = "dddd, MMMM d, yyyy ('ddd' MMM)";
    texts::LocaleFormat none = UnitedStates();
    none.shortDate = "";
    texts::LocaleFormat dotTime = German();
    dotTime.timeSeparator = ".";
    dotTime.hourLeadingZero = false;

    const Case cases[] = {
        {"24h with leading zeros", German(), At(2004, 12, 14, 2, 9, 5, 7), "14.12.2004 09:05:07"},
        {"12h afternoon", UnitedStates(), At(2004, 12, 14, 2, 15, 15, 0), "12/14/04 3:15:00 PM"},
        {"12h with leading zero", UnitedStates(false, true), At(2004, 12, 14, 2, 15, 15, 0), "12/14/04 03:15:00 PM"},
        {"designator before the time", UnitedStates(true), At(2004, 1, 2, 5, 9, 0, 1), "1/2/04 AM 9:00:01"},
        {"hour 0 reads 12 AM", UnitedStates(), At(2004, 1, 2, 5, 0, 30, 0), "1/2/04 12:30:00 AM"},
        {"hour 12 reads 12 PM", UnitedStates(), At(2004, 1, 2, 5, 12, 0, 0), "1/2/04 12:00:00 PM"},
        {"hour 13 reads 1 PM", UnitedStates(), At(2004, 1, 2, 5, 13, 0, 0), "1/2/04 1:00:00 PM"},
        {"24h hour 0", German(), At(2004, 1, 2, 5, 0, 0, 1), "02.01.2004 00:00:01"},
        {"first second of a day: date alone", German(), At(2004, 1, 2, 5, 0, 0, 0), "02.01.2004"},
        {"slash is the date separator", dashes, At(2026, 3, 4, 3, 8, 9, 10), "2026-03-04 8:09:10 AM"},
        {"day and month names, quoted text", names, At(2026, 12, 15, 2, 0, 0, 0),
         "Tuesday, December 15, 2026 (ddd Dec)"},
        {"no pattern falls back to m/d/yy", none, At(2009, 7, 4, 6, 0, 0, 0), "7/4/09"},
        {"24h without leading zero, own separator", dotTime, At(2004, 12, 14, 2, 9, 5, 7), "14.12.2004 9.05.07"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, texts::DateTimeText(c.time, c.format)) << c.name;
}

// Users may type any short date pattern into their regional settings.
TEST(DateTimeText, OddPatterns) {
    struct Odd {
        const char* name;
        std::string pattern;
        const char* text;
    };
    const Odd cases[] = {
        {"empty falls back to m/d/yy", "", "12-15-26"},
        {"80 characters of text", std::string(80, 'x'), nullptr},
        {"long runs of every letter", "ddddddd MMMMMMM yyyyyyy", "Tuesday December 2026"},
        {"three-letter runs", "ddd MMM yyy", "Tue Dec 2026"},
        {"single letters", "d M y", "15 12 26"},
        {"upper and lower case alike", "DD mm YY", "15 12 26"},
        {"unknown letters are copied", "hh:nn:ss g z t", "hh:nn:ss g z t"},
        {"quoted letters are copied", "'dd MM yy' d", "dd MM yy 15"},
        {"two quotes are one quote", "d''M", "15'12"},
        {"quotes back to back", "'It''s' d", "Its 15"},
        {"unterminated quote runs to the end", "d 'MM yy", "15 MM yy"},
        {"a lone quote at the end opens nothing", "d '", "15 "},
        {"only a quote", "'", ""},
        {"only slashes", "///", "---"},
        {"characters above 127", "d\xE4" "M\xFF", "15\xE4" "12\xFF"},
    };
    texts::LocaleFormat f = UnitedStates();
    f.dateSeparator = "-";
    for (const Odd& c : cases) {
        f.shortDate = c.pattern;
        const std::string expected = c.text ? c.text : c.pattern;
        EXPECT_EQ(expected, texts::DateTimeText(At(2026, 12, 15, 2, 0, 0, 0), f)) << c.name;
    }
    // Any field out of the range a clock gives still yields text, never a fault.
    f.shortDate = "dddd MMMM";
    EXPECT_EQ("Saturday December", texts::DateTimeText(At(2026, 12, 15, 13, 0, 0, 0), f));
}

} // namespace
