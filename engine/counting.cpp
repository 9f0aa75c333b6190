#include "engine/counting.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace zori {

const int kDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

Ext IntPart(Ext x) { return std::trunc(x); }
Ext FracPart(Ext x) { return x - std::trunc(x); }
Ext RoundEven(Ext x) { return std::nearbyint(x); }

void Normalise(Ext& value, Ext period, Ext low) {
    while (value > period) value -= period;
    while (value < low) value += period;
}

void Norm360(Ext& out, Ext value) {
    out = value;
    if (out < 0)
        while (out < 0) out += 360;
    else
        while (out >= 360) out -= 360;
}

Ext SafeTan(Ext x) {
    Ext a = std::fabs(x);
    if (std::fabs(a - kPi / 2) < 1e-6L || std::fabs(a - 3 * kPi / 2) < 1e-6L) return 1000001;
    return std::tan(x);
}

Ext SafeAtan(Ext a, Ext b) {
    if (std::fabs(a) < 1e-6L) return b > 0 ? kPi / 2 : -kPi / 2;
    return std::atan(b / a);
}

int IsLeapYear(int y) { return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 1 : 0; }

std::string Trim(std::string_view t) {
    std::size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    return std::string(t.substr(b, e - b));
}

long long StrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    if (i >= text.size()) throw ConvertError(std::string(text));
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') throw ConvertError(std::string(text));
        if (v > (2147483647LL - (c - '0')) / 10) throw ConvertError(std::string(text));  // 32-bit, like the fields
        v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

namespace {
std::string_view Chars(std::string_view s, std::size_t from1, std::size_t count) {
    if (from1 - 1 >= s.size()) return {};
    return s.substr(from1 - 1, count);
}
}  // namespace

DayOfYearResult DayOfYear(std::string_view date) {
    DayOfYearResult r{};
    r.day = static_cast<int>(StrToInt(Chars(date, 1, 2)));
    r.month = static_cast<int>(StrToInt(Chars(date, 3, 2)));
    r.year = static_cast<int>(StrToInt(Chars(date, 5, std::string_view::npos)));
    // The fields validate the month; a month outside the tables must not index past them.
    if (r.month < 1 || r.month > 12) throw ConvertError(std::string(date));
    r.leap = IsLeapYear(r.year);
    r.dayOfYear = r.day + kDaysBeforeMonth[r.month] + (r.month > 2 ? r.leap : 0);
    return r;
}

Ext JulianDay(int year, Ext dayOfYear, Ext hours) {
    long long c = std::llabs(static_cast<long long>(year));
    if (year > 0) c -= 1;
    long long q = c / 4, h = c / 100;
    long long n = 365 * c + q - (h - h / 4);
    if (year < 0) n = -n;
    return static_cast<Ext>(n) + 1721059.5L + dayOfYear + 365 + hours / 24;
}

void NormaliseDayTime(Ext& hours, int& day, int& year, int& leap) {
    while (hours > 24) { hours -= 24; day += 1; }
    while (hours < 0) { hours += 24; day -= 1; }
    if (day <= 0) {
        year = (year == 1) ? -1 : year - 1;
        leap = IsLeapYear(year);
        day += 365 + leap;
    }
    if (day > 365 + leap) {
        day -= 365 + leap;
        year = (year == -1) ? 1 : year + 1;
        leap = IsLeapYear(year);
    }
}

void MonthAndDay(int dayOfYear, int leap, int& month, int& day) {
    month = 1;
    int extra = 0;
    day = dayOfYear;
    while (month < 12 && kDaysInMonth[month] + extra < day) {
        day -= kDaysInMonth[month] + extra;
        month += 1;
        extra = (month == 2) ? leap : 0;
    }
}

CalendarDate CalendarFromJD(Ext jd, Ext zone) {
    CalendarDate r{};
    Ext c = jd - 1721424.5L + zone / 24 + 0.0003L;
    int year;
    if (c >= 1) {
        long long cycles = 0, cent = 0, quad = 0, singles = 0;
        if (c > 146097) {
            cycles = static_cast<long long>((c - 146097) / 146097) ;  // skip whole cycles quickly
            c -= static_cast<Ext>(cycles) * 146097;
            while (c > 146097) { c -= 146097; ++cycles; }
        }
        while (cent < 3 && c >= 36525) { c -= 36524; ++cent; }
        while (quad < 24 && c > 1461) { c -= 1461; ++quad; }
        while (singles < 3 && c >= 366) { c -= 365; ++singles; }
        year = static_cast<int>(400 * cycles + 100 * cent + 4 * quad + singles + 1);
        if (c < 1) {
            year -= 1;
            c += 365 + IsLeapYear(year);
        }
    } else {
        // Before year 1: the year whose span JulianDay gives contains this moment.
        Ext target = jd + zone / 24 + 0.0003L;
        year = -static_cast<int>(std::floor((1 - c) / 365.2425L)) - 1;
        if (year == 0) year = -1;
        for (;;) {
            Ext start = JulianDay(year, 1, 0);
            if (target < start) { year = (year == 1) ? -1 : year - 1; continue; }
            if (target >= start + 365 + IsLeapYear(year)) { year = (year == -1) ? 1 : year + 1; continue; }
            c = target - start + 1;
            break;
        }
    }
    int leap = IsLeapYear(year);
    int doy = static_cast<int>(IntPart(c));
    r.year = year;
    r.dayOfYear = doy;
    r.hours = FracPart(c) * 24;
    MonthAndDay(doy, leap, r.month, r.day);
    return r;
}

int JulianDayFromText(std::string_view date, std::string_view zoneText, std::string_view time, Ext& jd) {
    DayOfYearResult d = DayOfYear(date);
    std::string z(zoneText);
    z += "00";
    Ext zone = ParseHMS(z);
    Ext t = ParseHMS(time) - zone;
    int doy = d.dayOfYear;
    if (t < 0) {
        Normalise(t, 24, 0);
        doy -= 1;
    }
    jd = JulianDay(d.year, doy, t);
    long long e = static_cast<long long>(IntPart(zone / 24 + jd - 0.5L));
    long long rem = e % 7;
    return rem == 6 ? 1 : static_cast<int>(rem + 2);
}

Ext ParseHMS(std::string_view text) {
    long long a = StrToInt(text);
    Ext b = static_cast<Ext>(std::llabs(a)) / 10000 + 0.00001L;
    Ext H = IntPart(b);
    Ext M = IntPart(b * 100) - 100 * H;
    Ext S = RoundEven(FracPart(b * 100) * 100);
    Ext v = H + M / 60 + S / 3600;
    return a < 0 ? -v : v;
}

DMSParts SplitDMS(std::string_view t) {
    return {static_cast<int>(StrToInt(Chars(t, 1, 3))), static_cast<int>(StrToInt(Chars(t, 4, 2))),
            static_cast<int>(StrToInt(Chars(t, 6, 2)))};
}

DateParts SplitDate(std::string_view text) {
    std::string t = Trim(text);
    return {static_cast<int>(StrToInt(Chars(t, 1, 2))), static_cast<int>(StrToInt(Chars(t, 3, 2))),
            static_cast<int>(StrToInt(Chars(t, 5, std::string_view::npos)))};
}

namespace {
std::string Two(long long v) {
    std::string s = std::to_string(v);
    return v < 10 ? "0" + s : s;
}
}  // namespace

std::string FormatDMS(Ext x) {
    Ext a = std::fabs(x);
    long long D = static_cast<long long>(IntPart(a));
    Ext m = FracPart(a) * 60;
    long long M = static_cast<long long>(IntPart(m));
    long long S = static_cast<long long>(IntPart(FracPart(m) * 60));
    return std::string(x >= 0 ? "+" : "-") + Two(D) + "\xB0" + Two(M) + "'" + Two(S) + "\"";
}

std::string FormatHMS(Ext h) {
    long long H = static_cast<long long>(IntPart(h + 0.00001L));
    Ext m = FracPart(h) * 60;
    long long M = static_cast<long long>(IntPart(m + 0.008L));
    long long S = static_cast<long long>(RoundEven(FracPart(m - static_cast<Ext>(M)) * 60));
    if (S < 0) S = 0;
    if (S == 60) S = 59;
    // Just below a whole hour the minute allowance reaches 60: stay in the hour rather than
    // show minute 60 or hour 24 (23.99999 h is 23:59:59).
    if (M >= 60) {
        H = static_cast<long long>(IntPart(h));
        M = 59;
        S = 59;
    }
    return Two(H) + Two(M) + Two(S);
}

std::string FormatDate(int d, int m, int y) {
    int a = std::abs(y);
    std::string ys = std::to_string(a);
    if (a < 1000) ys = "0" + ys;
    if (a < 100) ys = "0" + ys;
    if (a < 10) ys = "0" + ys;
    return Two(d) + Two(m) + (y < 0 ? "-" : "+") + ys;
}

std::string TodayText() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FormatDate(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

std::string DigitsOnly(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    for (char& c : s)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) c = '0';
    return s;
}

std::string FixZoneText(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) return std::string(t);
    return "+" + std::string(Chars(t, 2, 4));
}

std::string FixCoordText(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) return std::string(t);
    // Character 1 is the sign slot of the mask; the digits after it are kept whole (trimming
    // first would shift a three-digit longitude typed without a sign and lose its hundreds).
    return "+" + Trim(Chars(t, 2, std::string_view::npos));
}

std::string FixDateText(std::string_view t) {
    std::string s = t.size() < 9 ? std::string("0101+2011") : std::string(t);
    return DigitsOnly(s, 9);
}

}  // namespace zori
