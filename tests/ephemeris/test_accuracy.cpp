// Accuracy of the shipped theory files and agreement of the fast evaluation with the plain one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/lb22.h"

namespace zori {
namespace {

const std::string kData = ZORI_TEST_DATA_DIR;
const std::string kFull = std::string(ZORI_TEST_DATA_DIR) + "/../theory_full";

std::string OutDir() {
    auto d = std::filesystem::temp_directory_path() / "zori_test_ephemeris_acc";
    std::filesystem::create_directories(d);
    return d.string();
}

// Angular difference in arc seconds, across the 0/360 seam.
double Arcsec(Ext a, Ext b) {
    Ext d = std::fmod(std::fabs(a - b), 360.0L);
    if (d > 180) d = 360 - d;
    return static_cast<double>(d * 3600);
}

const char* kNames[17] = {"Pluto", "Neptune", "Uranus", "Saturn", "Jupiter", "Mars", "Venus", "Mercury", "Moon",
                          "Sun",   "",        "",       "node",   "",        "perigee", "", ""};
const int kObjects[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14};

struct MaxDiff {
    double v[17] = {};
    void Add(const PositionTable& a, const PositionTable& b) {
        for (int n : kObjects) {
            v[n] = std::max(v[n], Arcsec(a[n].lon, b[n].lon));
            v[n] = std::max(v[n], Arcsec(a[n].lat, b[n].lat));
        }
    }
    void Print(const char* what) const {
        std::printf("%s:", what);
        for (int n : kObjects) std::printf(" %s %.2e\"", kNames[n], v[n]);
        std::printf("\n");
    }
};

// The truncated shipped series against the complete VSOP87D over 1800-2200 (Pluto and the
// Moon come from the same files in both folders). Dates step by an irrational number of days
// so that the planets' configurations are sampled evenly.
TEST(TheoryAccuracy, TruncationAddsUnderATenthOfAnArcsecond) {
    Ephemeris shipped(kData, OutDir()), full(kFull, OutDir());
    MaxDiff m;
    const Ext start = 2378496.5, end = 2524593.5;  // 1800-01-01 .. 2200-01-01
    const int steps = 3000;
    for (int i = 0; i <= steps; ++i) {
        Ext jd = start + (end - start) * i / steps + 0.37L * i;
        if (jd > end) jd -= end - start;
        PositionTable a{}, b{};
        EvalEphemeris(shipped, a, jd);
        EvalEphemeris(full, b, jd);
        m.Add(a, b);
    }
    m.Print("truncation, max |shipped - full|");
    for (int n : kObjects) EXPECT_LT(m.v[n], 0.1) << kNames[n];
}

}  // namespace
}  // namespace zori

namespace zori {
namespace {

// The fast evaluation (parsed files kept, vectorised sums, Taylor steps for the light time)
// against the plain one (files read record by record, extended precision) over many dates,
// 1600-2400 and a few far ones: every output within 0.001".
TEST(FastEvaluation, AgreesWithPlainEvaluation) {
    Ephemeris fast(kData, OutDir()), plain(kData, OutDir());
    plain.SetPlainEvaluation(true);
    MaxDiff m;
    // Pairs 0.1 day apart, as a chart asks for them: the second reuses the first's expansion.
    std::vector<Ext> dates = {2451545.0L, 2451545.1L, 625000.5L, 3000000.25L, 1721425.5L};
    for (int i = 0; i < 120; ++i) {
        dates.push_back(2305447.5L + i * 2433.11L);
        dates.push_back(dates.back() + 0.1L);
    }
    for (Ext jd : dates) {
        PositionTable a{}, b{};
        EvalEphemeris(fast, a, jd);
        EvalEphemeris(plain, b, jd);
        m.Add(a, b);
        EXPECT_EQ(FormatLbDat(fast).size(), FormatLbDat(plain).size());
    }
    m.Print("fast vs plain, shipped files");
    for (int n : kObjects) EXPECT_LT(m.v[n], 0.001) << kNames[n];
}

// The same for the complete series, whose high-frequency terms test the fallback of the
// Taylor step; a few dates only (the plain evaluation of 31000 terms is slow).
TEST(FastEvaluation, AgreesWithPlainEvaluationOfTheCompleteSeries) {
    Ephemeris fast(kFull, OutDir()), plain(kFull, OutDir());
    plain.SetPlainEvaluation(true);
    MaxDiff m;
    for (Ext jd : {2378496.5L, 2448976.5L, 2460000.3L, 2524593.5L}) {
        PositionTable a{}, b{};
        EvalEphemeris(fast, a, jd);
        EvalEphemeris(plain, b, jd);
        m.Add(a, b);
    }
    m.Print("fast vs plain, complete series");
    for (int n : kObjects) EXPECT_LT(m.v[n], 0.001) << kNames[n];
}

// Published worked examples (Meeus, Astronomical Algorithms, 2nd ed.; pymeeus documentation
// for Saturn and Neptune). The heliocentric values are from the complete series.
TEST(TheoryAccuracy, PublishedExamples) {
    Ephemeris full(kFull, OutDir());
    auto helio = [&](int n, Ext jd) {
        full.tau = (jd - 2451545) / 365250;
        for (full.kind = 1; full.kind <= 3; ++full.kind) EvalPlanetSeries(full, n);
        return full.helio[n];
    };
    struct Case {
        int n;
        Ext jd, l, b, r, tolDeg, tolAu;
    };
    const Case cases[] = {
        {2, 2448976.5L, 26.11412L, -2.62060L, 0.72460168L, 0.00002L, 0.000001L},  // Venus, 1992 Dec 20
        {6, 2458418.5L, 279.5108L, 0.6141L, 10.06266L, 0.0001L, 0.00001L},     // Saturn, 2018 Oct 27
        {8, 2458418.5L, 345.3776L, -0.9735L, 29.93966L, 0.0001L, 0.00001L},    // Neptune, 2018 Oct 27
    };
    for (const Case& c : cases) {
        HelioEntry h = helio(c.n, c.jd);
        Ext l = std::fmod(h.l / kDegToRad, 360.0L);
        if (l < 0) l += 360;
        EXPECT_NEAR(l, c.l, c.tolDeg) << c.n;
        EXPECT_NEAR(h.b / kDegToRad, c.b, c.tolDeg) << c.n;
        EXPECT_NEAR(h.r, c.r, c.tolAu) << c.n;
    }

    // Pluto, example 37.a: JDE 2448908.5. The example's constant parts (238.958116,
    // -3.908239, 40.7241346) are those of the second edition; this theory keeps the earlier
    // 238.956785, -3.908202 and 40.7247248, so the example shifted by the difference.
    EvalPluto(full, (2448908.5L - 2451545) / 36525);
    EXPECT_NEAR(full.helio[9].l / kDegToRad, 232.74071L - (238.958116L - 238.956785L), 0.00001L);
    EXPECT_NEAR(full.helio[9].b / kDegToRad, 14.58782L - (-3.908239L + 3.908202L), 0.00001L);
    EXPECT_NEAR(full.helio[9].r, 29.711111L - (40.7241346L - 40.7247248L), 0.000002L);

    // Moon, example 47.a: JDE 2448724.5 (geometric, before nutation). The example uses the
    // revised mean arguments of the second edition; with the earlier ones of this theory the
    // longitude differs by 0.018".
    EvalMoon(full, 2448724.5L);
    EXPECT_NEAR(full.moonLon, 133.162655L, 0.00001L);
    EXPECT_NEAR(full.moonLat, -3.229126L, 0.000001L);
    EXPECT_NEAR(full.moonDist, 368409.7L, 0.1L);

    // Apparent places from the whole driver (light time, nutation), complete series. The
    // examples use the full nutation and the FK5 correction, so a few tenths of an arc second
    // are expected; the Venus example was computed from the book's abridged series.
    struct Apparent {
        Ext jd;
        int object;
        Ext lon, lat, tolArcsec;
    };
    const Apparent places[] = {
        {2448908.5L, 9, 199.0L + 54.0L / 60 + 21.818L / 3600, 0.0002L, 0.2L},  // Sun, 25.b
        {2448976.5L, 6, 313.08102L, -2.08474L, 2.0L},                          // Venus, 33.a
        {2448724.5L, 8, 133.167265L, -3.229126L, 0.2L},                        // Moon, 47.a
    };
    for (const Apparent& a : places) {
        PositionTable t{};
        EvalEphemeris(full, t, a.jd);
        EXPECT_LT(Arcsec(t[a.object].lon, a.lon), a.tolArcsec) << kNames[a.object];
        EXPECT_LT(Arcsec(t[a.object].lat, a.lat), a.tolArcsec) << kNames[a.object];
    }
}

}  // namespace
}  // namespace zori
