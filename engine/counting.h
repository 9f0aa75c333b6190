#pragma once
// Angles, calendar and time: the scalar conventions every part of the program shares.
// Degrees in extended precision; a moment is a Julian day on UT (no Delta T); proleptic
// Gregorian calendar without a year 0; zones in hours east of Greenwich.
#include <string>
#include <string_view>

#include "engine/errors.h"

namespace zori {

using Ext = long double;

inline constexpr Ext kPi = 3.14159265358979323846264338327950288L;
inline constexpr Ext kDegToRad = 0.017453292519943295L;  // the program's pi/180

extern const int kDaysInMonth[13];    // 1-based; [0] unused
extern const int kDaysBeforeMonth[13];

// Integer part toward zero, and the fraction keeping the sign of x.
Ext IntPart(Ext x);
Ext FracPart(Ext x);
// Nearest integer, ties to even.
Ext RoundEven(Ext x);

void Normalise(Ext& value, Ext period, Ext low);
void Norm360(Ext& out, Ext value);
Ext SafeTan(Ext x);
Ext SafeAtan(Ext a, Ext b);

int IsLeapYear(int year);

struct DayOfYearResult {
    int dayOfYear;
    int year;
    int month;
    int leap;
    int day;
};
// Raises ConvertError for digits that are not a number or a month outside 1..12.
DayOfYearResult DayOfYear(std::string_view dateText);

Ext JulianDay(int year, Ext dayOfYear, Ext hours);
void NormaliseDayTime(Ext& hours, int& dayOfYear, int& year, int& leap);
void MonthAndDay(int dayOfYear, int leap, int& month, int& day);

struct CalendarDate {
    int year;
    int month;
    int day;
    Ext hours;  // local hours of the day, including the +0.0072 h of the rounding allowance
    int dayOfYear;
};
CalendarDate CalendarFromJD(Ext jd, Ext zoneHours);

// JD of the moment in UT is stored into jd; returns the weekday (1 Monday .. 7 Sunday).
int JulianDayFromText(std::string_view date, std::string_view zone, std::string_view time, Ext& jd);

// The string-to-integer conversion of the entry fields: optional blanks, optional sign,
// decimal digits. Anything else raises ConvertError carrying the text.
long long StrToInt(std::string_view text);

Ext ParseHMS(std::string_view text);
struct DMSParts {
    int hours;  // signed, sign included from character 1
    int minutes;
    int seconds;
};
DMSParts SplitDMS(std::string_view text);
struct DateParts {
    int day;
    int month;
    int year;
};
DateParts SplitDate(std::string_view text);

std::string FormatDMS(Ext degrees);  // cp1251: the degree sign is byte 0xB0
std::string FormatHMS(Ext hours);
std::string FormatDate(int day, int month, int year);
std::string TodayText();
std::string DigitsOnly(std::string_view text, std::size_t n);

// Fix-ups of the masked entry fields before they are parsed.
std::string FixZoneText(std::string_view text);
std::string FixCoordText(std::string_view text);
std::string FixDateText(std::string_view text);  // the sign repair by caret is the field's own

std::string Trim(std::string_view text);

}  // namespace zori
