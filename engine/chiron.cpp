#include "engine/chiron.h"

#include <cmath>

#include "engine/zfile.h"

namespace zori {

const Ext kChironTableB[kChironBYears][12] = {
    {262.3210L, 265.4320L, 267.4910L, 268.5330L, 268.3100L, 266.5600L, 264.5620L, 263.1960L, 262.5290L, 263.4740L,
     265.5670L, 268.5020L},
    {272.0980L, 275.1820L, 277.3260L, 278.5700L, 279.0060L, 277.4900L, 275.5770L, 274.0940L, 273.1500L, 273.3650L,
     275.1360L, 277.4210L},
    {280.7500L, 283.7830L, 286.0820L, 287.7180L, 288.1180L, 287.2880L, 285.6380L, 283.7800L, 282.5500L, 282.4720L,
     283.6150L, 285.7000L},
    {288.4630L, 291.3550L, 293.7320L, 295.4900L, 296.1180L, 295.5700L, 294.1250L, 292.3000L, 290.9170L, 290.5030L,
     291.2770L, 293.0330L},
    {295.5350L, 298.2700L, 300.5330L, 302.3930L, 303.2320L, 302.9580L, 301.7380L, 299.9920L, 298.4680L, 297.7980L,
     298.2250L, 299.6620L},
    {301.9330L, 304.4800L, 306.7000L, 308.6250L, 309.6280L, 309.5870L, 308.5800L, 306.9430L, 305.3570L, 304.4800L,
     304.6130L, 305.7650L},
    {307.7630L, 310.1830L, 312.3450L, 314.3080L, 315.4420L, 315.6000L, 314.7900L, 313.2780L, 311.6730L, 310.6400L,
     310.5250L, 311.4220L},
};

// The rows 2001 and 2002 are ddd.mm; from 2003 on the list holds decimal degrees (values such
// as 280.7500 have no reading as minutes). Read as ddd.mm they would be up to 40' wrong.
const bool kChironTableBPacked[kChironBYears] = {true, true, false, false, false, false, false};

namespace {

std::vector<Ext> ReadTable(const std::string& path, std::size_t recordSize) {
    RecordFile f(path, recordSize);
    Bytes rec = f.read(0);
    RecordReader r(rec, path);
    std::vector<Ext> v(recordSize / 10);
    for (Ext& e : v) e = r.ext();
    return v;
}

int MonthLength(int year, int month) { return kDaysInMonth[month] + (month == 2 ? IsLeapYear(year) : 0); }

// Month index counted continuously (no year 0 in this calendar is irrelevant: every table
// lies in positive years).
void FromIndex(long idx, int& year, int& month) {
    year = static_cast<int>(idx / 12);
    month = static_cast<int>(idx % 12) + 1;
}

}  // namespace

void LoadChironTables(ChironTables& t, const std::string& dir) {
    t.a = ReadTable(JoinPath(dir, "chiron.dta"), kChironARecordSize);
    std::string xp = JoinPath(dir, "chironx.dta");
    t.x = FileExists(xp) ? ReadTable(xp, kChironXRecordSize) : std::vector<Ext>{};
}

Ext UnpackDddMm(Ext packed) {
    Ext deg = std::floor(packed);
    return deg + (packed - deg) * 100 / 60;
}

Ext PackDddMm(Ext degrees) {
    long long u = std::llround(degrees * 6000);  // hundredths of a minute
    long long deg = u / 6000, rem = u % 6000;
    return static_cast<Ext>(deg) + static_cast<Ext>(rem) / 10000;
}

std::optional<Ext> ChironMonthValue(const ChironTables& t, int year, int month) {
    if (month < 1 || month > 12) return std::nullopt;
    if (!t.a.empty() && year >= kChironAFirstYear && year < kChironAFirstYear + kChironAYears)
        return UnpackDddMm(t.a[(year - kChironAFirstYear) * 12 + month - 1]);
    if (year >= kChironBFirstYear && year < kChironBFirstYear + kChironBYears) {
        Ext v = kChironTableB[year - kChironBFirstYear][month - 1];
        return kChironTableBPacked[year - kChironBFirstYear] ? UnpackDddMm(v) : v;
    }
    if (!t.x.empty() && year >= kChironXFirstYear && year < kChironXFirstYear + kChironXYears)
        return UnpackDddMm(t.x[(year - kChironXFirstYear) * 12 + month - 1]);
    return std::nullopt;
}

ChironResult ChironAt(const ChironTables& t, int year, int month, int day, Ext ut) {
    const long m = static_cast<long>(year) * 12 + (month - 1);
    if (year < 1 || !ChironMonthValue(t, year, month)) return {0, 0.01L};
    auto valueAt = [&](long idx) {
        int y, mo;
        FromIndex(idx, y, mo);
        return ChironMonthValue(t, y, mo);
    };
    // Start of each month relative to the start of month m, in days.
    auto startOf = [&](long idx) {
        Ext d = 0;
        for (long i = m; i < idx; ++i) {
            int y, mo;
            FromIndex(i, y, mo);
            d += MonthLength(y, mo);
        }
        for (long i = idx; i < m; ++i) {
            int y, mo;
            FromIndex(i, y, mo);
            d -= MonthLength(y, mo);
        }
        return d;
    };
    const Ext x = day - 1 + ut / 24;
    const Ext base = *valueAt(m);
    // Preferred window m-1 .. m+2, then the nearest windows that still hold month m.
    for (long first : {m - 1, m - 2, m, m - 3}) {
        Ext xs[4], ys[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            auto v = valueAt(first + i);
            if (!v) {
                ok = false;
                break;
            }
            Ext d = *v - base;  // unwrapped about month m
            while (d > 180) d -= 360;
            while (d < -180) d += 360;
            xs[i] = startOf(first + i);
            ys[i] = d;
        }
        if (!ok) continue;
        // Lagrange cubic and its derivative at x.
        Ext val = 0, der = 0;
        for (int i = 0; i < 4; ++i) {
            Ext denom = 1, prod = 1, dsum = 0;
            for (int j = 0; j < 4; ++j) {
                if (j == i) continue;
                denom *= xs[i] - xs[j];
                prod *= x - xs[j];
            }
            for (int k = 0; k < 4; ++k) {
                if (k == i) continue;
                Ext p = 1;
                for (int j = 0; j < 4; ++j)
                    if (j != i && j != k) p *= x - xs[j];
                dsum += p;
            }
            val += ys[i] * prod / denom;
            der += ys[i] * dsum / denom;
        }
        Ext lon;
        Norm360(lon, base + val);
        return {lon, der / 10};
    }
    // Fewer than four consecutive months around m: the month's own value.
    Ext lon;
    Norm360(lon, base);
    return {lon, 0.01L};
}

}  // namespace zori
