#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/chiron.h"
#include "engine/zfile.h"

using namespace zori;

namespace {

struct Row {
    int year, month;
    double jd, lon;
};

const std::vector<Row>& Source() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        std::ifstream in(std::string(ZORI_TEST_SOURCE_DIR) + "/data/chiron_monthly.tsv");
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream s(line);
            Row x{};
            double lat;
            if (s >> x.year >> x.month >> x.jd >> x.lon >> lat) r.push_back(x);
        }
        return r;
    }();
    return rows;
}

const ChironTables& Tables() {
    static const ChironTables t = [] {
        ChironTables c;
        LoadChironTables(c, ZORI_TEST_DATA_DIR);
        return c;
    }();
    return t;
}

double Diff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Degree-7 Lagrange interpolation of the source rows i-3 .. i+4 at jd: the truth between rows
// (its own error is far below an arc second for Chiron's motion).
double SourceAt(std::size_t i, double jd) {
    const auto& s = Source();
    double base = s[i].lon, v = 0;
    for (std::size_t a = i - 3; a <= i + 4; ++a) {
        double p = Diff(s[a].lon, base);
        for (std::size_t b = i - 3; b <= i + 4; ++b)
            if (b != a) p *= (jd - s[b].jd) / (s[a].jd - s[b].jd);
        v += p;
    }
    return base + v;
}

}  // namespace

TEST(Chiron, TablesHaveTheirLayout) {
    EXPECT_EQ(ReadWholeFile(std::string(ZORI_TEST_DATA_DIR) + "/chiron.dta").size(), 12120u);
    EXPECT_EQ(Tables().a.size(), 1212u);
    EXPECT_EQ(Tables().x.size(), 7200u);
    // 2001-01 of table B against the source: 262 deg 32.10 min vs 262.5327.
    EXPECT_NEAR(UnpackDddMm(262.3210L), 262.535L, 1e-12);
    EXPECT_NEAR(static_cast<double>(PackDddMm(262.5327L)), 262.3196, 1e-9);
    EXPECT_NEAR(static_cast<double>(PackDddMm(10.99999L)), 11.0, 1e-12);  // 59.9994' rounds up
}

TEST(Chiron, WithinSeventyArcSecondsFrom1800To2399) {
    const auto& s = Source();
    double worst = 0, worstNode = 0;
    for (std::size_t i = 3; i + 4 < s.size(); ++i) {
        const Row& r = s[i];
        int len = kDaysInMonth[r.month] + (r.month == 2 ? IsLeapYear(r.year) : 0);
        bool tableB = r.year >= 2001 && r.year <= 2007;
        for (double f : {0.0, 0.2, 0.5, 0.8, 0.97}) {
            double x = f * len;
            int day = 1 + static_cast<int>(x);
            double ut = (x - (day - 1)) * 24;
            ChironResult c = ChironAt(Tables(), r.year, r.month, day, ut);
            double d = std::fabs(Diff(static_cast<double>(c.lon), SourceAt(i, r.jd + x))) * 3600;
            if (f == 0 && !tableB) worstNode = std::max(worstNode, d);
            // Table B is the program's own monthly list, up to 82" off the source at its rows.
            ASSERT_LE(d, tableB ? 150 : 70) << r.year << "-" << r.month << " day " << day << " ut " << ut;
            if (!tableB) worst = std::max(worst, d);
        }
    }
    EXPECT_LE(worstNode, 0.31);  // ddd.mm packing only
    RecordProperty("worst_arcsec", std::to_string(worst));
}

TEST(Chiron, SpeedIsTheDerivativePerTenthOfADay) {
    for (auto [y, m, d] : {std::tuple{1850, 3, 10}, {1977, 11, 1}, {2004, 6, 20}, {2150, 12, 31}, {2399, 7, 15}}) {
        ChironResult a = ChironAt(Tables(), y, m, d, 11.8);
        ChironResult b = ChironAt(Tables(), y, m, d, 12.2);
        ChironResult c = ChironAt(Tables(), y, m, d, 12.0);
        double slope = Diff(static_cast<double>(b.lon), static_cast<double>(a.lon)) / (0.4 / 24) / 10;
        EXPECT_NEAR(static_cast<double>(c.speed), slope, 1e-7) << y << "-" << m;
    }
}

TEST(Chiron, MidJune2001LiesBetweenTableBJuneAndJuly) {
    ChironResult c = ChironAt(Tables(), 2001, 6, 15, 0);
    Ext june = UnpackDddMm(266.5600L), july = UnpackDddMm(264.5620L);
    ASSERT_TRUE(kChironTableBPacked[0]);
    EXPECT_LT(c.lon, june);
    EXPECT_GT(c.lon, july);
    EXPECT_LT(c.speed, 0);  // retrograde that month
    // The first of the month is the table value itself.
    EXPECT_NEAR(static_cast<double>(ChironAt(Tables(), 2001, 6, 1, 0).lon), static_cast<double>(june), 1e-12);
}

TEST(Chiron, TableBRowsDecodeToTheSky) {
    // 2001-2002 are ddd.mm, 2003-2007 decimal degrees; both agree with the source within 90".
    for (const Row& r : Source()) {
        if (r.year < 2001 || r.year > 2007) continue;
        Ext v = *ChironMonthValue(Tables(), r.year, r.month);
        EXPECT_LT(std::fabs(Diff(static_cast<double>(v), r.lon)) * 3600, 90) << r.year << "-" << r.month;
    }
}

TEST(Chiron, OutsideEveryTableIsZero) {
    for (int y : {1799, 2400, 3000, -50}) {
        ChironResult c = ChironAt(Tables(), y, 5, 1, 0);
        EXPECT_EQ(c.lon, 0) << y;
        EXPECT_EQ(c.speed, 0.01L) << y;
    }
    // Without the extension file only 1900-2007 are known; the edges use the nearest months.
    ChironTables ab;
    ab.a = Tables().a;
    EXPECT_EQ(ChironAt(ab, 2010, 1, 1, 0).lon, 0);
    EXPECT_EQ(ChironAt(ab, 1899, 12, 31, 0).lon, 0);
    ChironResult dec2007 = ChironAt(ab, 2007, 12, 20, 0);
    EXPECT_NEAR(Diff(static_cast<double>(dec2007.lon), static_cast<double>(ChironAt(Tables(), 2007, 12, 20, 0).lon)), 0,
                0.5);
    // With it, the years after 2007 no longer put Chiron at 0 Aries.
    EXPECT_GT(ChironAt(Tables(), 2026, 12, 13, 0).lon, 1);
}
