#include <gtest/gtest.h>

#include <cmath>

#include "engine/counting.h"

using namespace zori;

TEST(Calendar, LeapRuleIncludingNegativeYears) {
    struct { int year; int leap; } cases[] = {
        {1900, 0}, {2000, 1}, {2004, 1}, {2011, 0}, {2100, 0}, {2400, 1},
        {-1, 0}, {-4, 1}, {-100, 0}, {-400, 1}, {-44, 1}, {1, 0},
    };
    for (auto c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(Calendar, DayOfYearFromText) {
    struct { const char* text; int doy; int year; int month; int day; } cases[] = {
        {"0103+1900", 60, 1900, 3, 1},
        {"2902+2000", 60, 2000, 2, 29},
        {"0103+2000", 61, 2000, 3, 1},
        {"3112+2011", 365, 2011, 12, 31},
        {"3112+2012", 366, 2012, 12, 31},
        {"1503-0044", 75, -44, 3, 15},  // -44 is leap
    };
    for (auto c : cases) {
        auto r = DayOfYear(c.text);
        EXPECT_EQ(r.dayOfYear, c.doy) << c.text;
        EXPECT_EQ(r.year, c.year) << c.text;
        EXPECT_EQ(r.month, c.month) << c.text;
        EXPECT_EQ(r.day, c.day) << c.text;
    }
}

TEST(Calendar, KnownJulianDays) {
    EXPECT_EQ(JulianDay(1, 1, 0), 1721425.5L);
    EXPECT_EQ(JulianDay(-1, 1, 0), 1721060.5L);
    EXPECT_EQ(JulianDay(2000, 1, 12), 2451545.0L);
    EXPECT_EQ(JulianDay(1900, 60, 0), 2415079.5L);
    // Linear in day and hours: day 0 and hour 30 are accepted.
    EXPECT_EQ(JulianDay(2000, 0, 36), JulianDay(2000, 1, 12));
}

TEST(Calendar, NormaliseDayTimeAcrossYearZero) {
    struct { Ext h; int day, year, leap; Ext eh; int eday, eyear; } cases[] = {
        {0, 0, 1, 0, 0, 365, -1},
        {5, 366, -1, 0, 5, 1, 1},
        {-2, 1, 2001, 0, 22, 366, 2000},
        {26, 365, 2011, 0, 2, 1, 2012},
        {24, 10, 2011, 0, 24, 10, 2011},  // exactly 24 stays
        {-1, 1, -4, 1, 23, 365, -5},
    };
    for (auto c : cases) {
        Ext h = c.h;
        int d = c.day, y = c.year, l = c.leap;
        NormaliseDayTime(h, d, y, l);
        EXPECT_EQ(h, c.eh);
        EXPECT_EQ(d, c.eday) << c.year << " " << c.day;
        EXPECT_EQ(y, c.eyear) << c.year << " " << c.day;
        EXPECT_EQ(l, IsLeapYear(y));
    }
}

TEST(Calendar, DateJulianDayRoundTripOverEightMillennia) {
    // Every 13th day from -4000 to +4000 plus every year's first and last day.
    for (int y = -4000; y <= 4000; ++y) {
        if (y == 0) continue;
        int len = 365 + IsLeapYear(y);
        for (int doy = 1; doy <= len; doy += (doy == 1 || doy >= len - 1) ? 1 : 13) {
            for (Ext hours : {0.0L, 13.25L, 23.99L}) {
                Ext jd = JulianDay(y, doy, hours);
                auto d = CalendarFromJD(jd, 0);
                ASSERT_EQ(d.year, y) << y << "/" << doy;
                ASSERT_EQ(d.dayOfYear, doy) << y << "/" << doy;
                int m, dd;
                MonthAndDay(doy, IsLeapYear(y), m, dd);
                ASSERT_EQ(d.month, m);
                ASSERT_EQ(d.day, dd);
                ASSERT_NEAR(static_cast<double>(d.hours), static_cast<double>(hours + 0.0072L), 1e-6);
            }
        }
    }
    // Consecutive days never skip or repeat.
    int prevDoy = 0, prevYear = -4001;
    for (Ext jd = JulianDay(-30, 1, 12); jd < JulianDay(30, 1, 12); jd += 1) {
        auto d = CalendarFromJD(jd, 0);
        if (d.year == prevYear) {
            EXPECT_EQ(d.dayOfYear, prevDoy + 1);
        } else if (prevYear != -4001) {
            EXPECT_EQ(d.dayOfYear, 1);
        }
        prevYear = d.year;
        prevDoy = d.dayOfYear;
    }
}

TEST(Calendar, CalendarFromJDAddsZoneAndAllowance) {
    auto d = CalendarFromJD(2451545.0L, 3);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_NEAR(static_cast<double>(d.hours), 15.0072, 1e-9);
    auto e = CalendarFromJD(2415079.5L, 0);
    EXPECT_EQ(e.year, 1900);
    EXPECT_EQ(e.month, 3);
    EXPECT_EQ(e.day, 1);
    // The last day of a leap year at the end of a 4-year block.
    auto f = CalendarFromJD(JulianDay(2004, 366, 23.9), 0);
    EXPECT_EQ(f.year, 2004);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 31);
}

TEST(Calendar, JulianDayAndWeekdayFromTexts) {
    struct { const char* date; const char* zone; const char* time; Ext jd; int weekday; } cases[] = {
        {"0101+2000", "+0000", "120000", 2451545.0L, 6},
        {"0612+2026", "+0000", "120000", JulianDay(2026, 340, 12), 7},
        // 01:00 at +0300 is 22:00 UT of the previous day.
        {"1503+2011", "+0300", "010000", JulianDay(2011, 73, 22), 2},
        {"0101+2011", "+0300", "010000", JulianDay(2011, 0, 22), 6},
        {"0101+2000", "-0500", "200000", JulianDay(2000, 2, 1), 6},
    };
    for (auto c : cases) {
        Ext jd = 0;
        int wd = JulianDayFromText(c.date, c.zone, c.time, jd);
        EXPECT_NEAR(static_cast<double>(jd), static_cast<double>(c.jd), 1e-8) << c.date << " " << c.time;
        EXPECT_EQ(wd, c.weekday) << c.date << " " << c.time;
    }
}

TEST(TextValues, ParseHMS) {
    struct { const char* t; Ext v; } cases[] = {
        {"+053000", 5.5L}, {"-053000", -5.5L}, {"000001", 1.0L / 3600}, {"+030000", 3},
        {"123456", 12 + 34.0L / 60 + 56.0L / 3600}, {"+0554500", 55.75L}, {"-1800000", -180},
    };
    for (auto c : cases) EXPECT_NEAR(static_cast<double>(ParseHMS(c.t)), static_cast<double>(c.v), 1e-12) << c.t;
}

TEST(TextValues, MalformedDigitsRaiseConversionError) {
    for (const char* t : {"", "+", "12a456", "12 34", "1.5", "--1", "99999999999"}) {
        try {
            ParseHMS(t);
            FAIL() << "no error for '" << t << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.text(), t);
        }
    }
    EXPECT_THROW(DayOfYear("01ab+2000"), ConvertError);
    EXPECT_THROW(DayOfYear("0113+2000"), ConvertError);  // month 13 never indexes the tables
    EXPECT_THROW(SplitDMS("+1x3000"), ConvertError);
}

TEST(TextValues, SplitFields) {
    auto d = SplitDMS("+123456");
    EXPECT_EQ(d.hours, 12);
    EXPECT_EQ(d.minutes, 34);
    EXPECT_EQ(d.seconds, 56);
    auto n = SplitDMS("-030000");
    EXPECT_EQ(n.hours, -3);
    auto s = SplitDate(" 2902-0044 ");
    EXPECT_EQ(s.day, 29);
    EXPECT_EQ(s.month, 2);
    EXPECT_EQ(s.year, -44);
}

TEST(TextValues, Formatting) {
    EXPECT_EQ(FormatDMS(5.119L), "+05\xB0" "07'08\"");
    EXPECT_EQ(FormatDMS(-37.5L), "-37\xB0" "30'00\"");
    EXPECT_EQ(FormatDMS(123.0L), "+123\xB0" "00'00\"");
    struct { Ext h; const char* t; } hms[] = {
        {23.99999L, "235959"}, {12.5L, "123000"}, {0, "000000"}, {5.0072L, "050026"},
        {1.0L / 3600 + 0.00001L, "000001"}, {4.999999L, "045959"}, {9.75L, "094500"},
    };
    for (auto c : hms) EXPECT_EQ(FormatHMS(c.h), c.t) << static_cast<double>(c.h);
    // Never 60 seconds or 24 hours over a whole day of near-boundary values.
    for (int s = 0; s < 86400; ++s) {
        Ext h = s / 3600.0L + 0.99999L / 3600;
        std::string t = FormatHMS(h);
        ASSERT_LT(std::stoi(t.substr(0, 2)), 24) << t;
        ASSERT_LT(std::stoi(t.substr(2, 2)), 60) << t;
        ASSERT_LT(std::stoi(t.substr(4, 2)), 60) << t;
    }
    EXPECT_EQ(FormatDate(1, 1, 2011), "0101+2011");
    EXPECT_EQ(FormatDate(15, 3, -44), "1503-0044");
    EXPECT_EQ(FormatDate(9, 12, 7), "0912+0007");
    EXPECT_EQ(TodayText().size(), 9u);
    EXPECT_EQ(TodayText()[4], '+');
}

TEST(TextValues, FieldFixUps) {
    EXPECT_EQ(DigitsOnly("01 1+2 11xyz", 9), "0101+2011");
    EXPECT_EQ(DigitsOnly("12", 9), "12");
    EXPECT_EQ(FixZoneText(" 0300"), "+0300");
    EXPECT_EQ(FixZoneText("-0500"), "-0500");
    EXPECT_EQ(FixCoordText(" 0554500 "), "+0554500");
    EXPECT_EQ(FixCoordText(" 1554500"), "+1554500");
    EXPECT_EQ(FixCoordText("-0373700"), "-0373700");
    EXPECT_EQ(FixDateText("0101"), "0101+2011");
    EXPECT_EQ(FixDateText("15_3+1985"), "1503+1985");
}

TEST(Angles, NormaliseAndSafeTrig) {
    Ext v = 725;
    Normalise(v, 360, 0);
    EXPECT_EQ(v, 5);
    v = 360;
    Normalise(v, 360, 0);
    EXPECT_EQ(v, 360);  // equal to the period stays
    v = -30;
    Normalise(v, 24, 0);
    EXPECT_EQ(v, 18);
    v = 4;
    Normalise(v, 2 * kPi, -kPi);
    EXPECT_EQ(v, 4);
    v = -4;
    Normalise(v, 2 * kPi, -kPi);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(2 * kPi - 4), 1e-15);
    Ext out;
    Norm360(out, -720.5L);
    EXPECT_NEAR(static_cast<double>(out), 359.5, 1e-12);
    Norm360(out, 360);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(SafeTan(kPi / 2), 1000001);
    EXPECT_EQ(SafeTan(-3 * kPi / 2 + 1e-7L), 1000001);
    EXPECT_NEAR(static_cast<double>(SafeTan(0.5L)), std::tan(0.5), 1e-15);
    EXPECT_EQ(SafeAtan(0, 1), kPi / 2);
    EXPECT_EQ(SafeAtan(1e-7L, -1), -kPi / 2);
    EXPECT_NEAR(static_cast<double>(SafeAtan(-1, 1)), -kPi / 4, 1e-15);
}
