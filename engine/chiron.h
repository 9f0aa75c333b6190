#pragma once
// Chiron from monthly tables: longitudes at 0h UT on the 1st of each month, packed ddd.mm
// (262.3210 is 262 deg 32.10 min).
//   table A  "chiron.dta"   1900-2000, one record of 101 x 12 extended values;
//   table B  built in       2001-2007;
//   table X  "chironx.dta"  1800-2399 (first year kChironXFirstYear), one record of
//            600 x 12 extended values; used for the years the other two do not hold.
#include <optional>
#include <string>
#include <vector>

#include "engine/counting.h"

namespace zori {

inline constexpr int kChironAFirstYear = 1900, kChironAYears = 101;
inline constexpr int kChironBFirstYear = 2001, kChironBYears = 7;
inline constexpr int kChironXFirstYear = 1800, kChironXYears = 600;
inline constexpr std::size_t kChironARecordSize = kChironAYears * 12 * 10;  // 12,120 bytes
inline constexpr std::size_t kChironXRecordSize = kChironXYears * 12 * 10;  // 72,000 bytes

extern const Ext kChironTableB[kChironBYears][12];
extern const bool kChironTableBPacked[kChironBYears];  // row in ddd.mm, else decimal degrees

struct ChironTables {
    std::vector<Ext> a;  // 101 * 12 packed values, empty when not loaded
    std::vector<Ext> x;  // 600 * 12 packed values, empty when not loaded
};

// Reads "chiron.dta" (required: a missing or short file raises IoError) and "chironx.dta"
// (optional: absent means no extension) from the folder.
void LoadChironTables(ChironTables& t, const std::string& dir);

Ext UnpackDddMm(Ext packed);
Ext PackDddMm(Ext degrees);  // rounded to 0.01 minute

// The monthly value of year/month in degrees from the tables, by priority A, B, X.
std::optional<Ext> ChironMonthValue(const ChironTables& t, int year, int month);

struct ChironResult {
    Ext lon;    // degrees [0, 360)
    Ext speed;  // degrees per 0.1 day
};
// Cubic through the four monthly values m-1 .. m+2 at x = day - 1 + UT/24 days into month m;
// where the tables end, the nearest four consecutive months that hold month m. Years
// without table values give longitude 0 and speed 0.01.
ChironResult ChironAt(const ChironTables& t, int year, int month, int day, Ext ut);

}  // namespace zori
