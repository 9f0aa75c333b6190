// The theory operations, the driver's edge cases and the handling of missing or damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/lb22.h"
#include "engine/zfile.h"

namespace zori {
namespace {

namespace fs = std::filesystem;

// A private copy of the shipped theory files that a test may damage.
class TheoryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zori_test_lb22_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(ZORI_TEST_DATA_DIR))
            if (e.path().extension() == ".tin") fs::copy(e.path(), dir_ / e.path().filename());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Dir() const { return dir_.string(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static Bytes Term(int flag, Ext a, Ext b, Ext c) { return RecordWriter().u8(flag).ext(a).ext(b).ext(c).take(); }
    static Bytes MoonTerm(int d, int m, int mp, int f, Ext coef) {
        return RecordWriter().i8(d).i8(m).i8(mp).i8(f).ext(coef).take();
    }
    void Write(const std::string& name, const std::vector<Bytes>& recs, std::size_t size) {
        RecordFile(Path(name), size).create(recs);
    }

    fs::path dir_;
};

Ext Series(Ephemeris& e, int n, int kind, Ext tau) {
    e.kind = kind;
    e.tau = tau;
    EvalPlanetSeries(e, n);
    return kind == 1 ? e.helio[n].l : kind == 2 ? e.helio[n].b : e.helio[n].r;
}

TEST_F(TheoryFolder, SeriesAtTauZeroAndPowerSeries) {
    // Two series: S0 = 3e8 cos(0.5 + 100 tau) + 1e8, S1 = 5e8 cos(0.25 + 7 tau).
    Write("1l.tin", {Term(1, 3e8L, 0.5L, 100), Term(0, 1e8L, 0, 0), Term(1, 5e8L, 0.25L, 7)}, 31);
    // A single series: the value does not depend on any power of tau.
    Write("1b.tin", {Term(1, 2e8L, 1.0L, 50), Term(0, -4e7L, 0.3L, 10)}, 31);
    for (bool plain : {false, true}) {
        Ephemeris e(Dir());
        e.SetPlainEvaluation(plain);
        EXPECT_NEAR(Series(e, 1, 1, 0), 3 * std::cos(0.5L) + 1, 1e-15L);
        Ext t = 0.3L;
        EXPECT_NEAR(Series(e, 1, 1, t), 3 * std::cos(0.5L + 100 * t) + 1 + 5 * std::cos(0.25L + 7 * t) * t, 1e-14L);
        EXPECT_NEAR(Series(e, 1, 2, t), 2 * std::cos(1.0L + 50 * t) - 0.4L * std::cos(0.3L + 10 * t), 1e-14L);
        EXPECT_NEAR(Series(e, 1, 2, 0), 2 * std::cos(1.0L) - 0.4L * std::cos(0.3L), 1e-15L);
    }
}

TEST_F(TheoryFolder, DamagedFilesAreRefusedByName) {
    struct Damage {
        const char* file;
        std::vector<Bytes> recs;
        const char* reason;
    };
    Bytes shortRec = Term(1, 1, 0, 0);
    shortRec.resize(20);
    std::vector<Bytes> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(Term(1, 1, 0, 0));
    const Damage cases[] = {
        {"4r.tin", {Term(1, 1e8L, 0, 0), shortRec}, "whole number"},
        {"2l.tin", {Term(0, 1e8L, 0, 0)}, "first record"},
        {"6b.tin", seven, "six series"},
        {"pluto.tin", {Bytes(26, 0)}, "whole number"},
        {"moonb.tin", {Bytes(15, 0)}, "whole number"},
    };
    for (const Damage& d : cases) {
        for (bool plain : {false, true}) {
            SetUp();
            Bytes all;
            for (const auto& r : d.recs) all.insert(all.end(), r.begin(), r.end());
            WriteWholeFileAtomic(Path(d.file), all);
            Ephemeris e(Dir());
            e.SetPlainEvaluation(plain);
            PositionTable table{};
            for (auto& p : table) p = {-1, -1};
            try {
                EvalEphemeris(e, table, 2451545.0L);
                ADD_FAILURE() << d.file << " accepted";
            } catch (const IoError& err) {
                EXPECT_EQ(err.file(), Path(d.file));
                EXPECT_NE(std::string(err.what()).find(d.reason), std::string::npos) << err.what();
            }
            for (const auto& p : table) EXPECT_EQ(p.lon, -1) << d.file << " left a partial table";
        }
    }
}

TEST_F(TheoryFolder, MissingAndChangedFilesAreNoticedBetweenEvaluations) {
    Ephemeris e(Dir());
    PositionTable a{}, b{};
    EvalEphemeris(e, a, 2460000.5L);

    fs::remove(Path("moonr.tin"));
    try {
        EvalEphemeris(e, b, 2460000.5L);
        ADD_FAILURE() << "missing file not noticed";
    } catch (const IoError& err) {
        EXPECT_EQ(err.file(), Path("moonr.tin"));
    }
    fs::copy(fs::path(ZORI_TEST_DATA_DIR) / "moonr.tin", Path("moonr.tin"));

    // Mars's longitude series replaced by a single constant term of 1 radian: the next
    // evaluation uses it (same size is not enough to hide a change).
    fs::remove(Path("4l.tin"));
    Write("4l.tin", {Term(1, 1e8L, 0, 0)}, 31);
    EvalEphemeris(e, b, 2460000.5L);
    Ephemeris fresh(Dir());
    fresh.SetPlainEvaluation(true);
    PositionTable c{};
    EvalEphemeris(fresh, c, 2460000.5L);
    EXPECT_NEAR(b[5].lon, c[5].lon, 1e-9L);
    EXPECT_GT(std::fabs(b[5].lon - a[5].lon), 1.0L);
    EXPECT_EQ(b[3].lon, a[3].lon);  // Saturn unchanged

    // Rewritten in place, same size and same file: the amplitude becomes 2 radians.
    {
        std::FILE* f = std::fopen(Path("4l.tin").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        Bytes rec = Term(1, 2e8L, 0, 0);
        ASSERT_EQ(std::fwrite(rec.data(), 1, rec.size(), f), rec.size());
        std::fclose(f);
    }
    PositionTable d{}, d2{};
    EvalEphemeris(e, d, 2460000.5L);
    EvalEphemeris(fresh, d2, 2460000.5L);
    EXPECT_NEAR(d[5].lon, d2[5].lon, 1e-9L);
    EXPECT_GT(std::fabs(d[5].lon - b[5].lon), 1.0L);
}

TEST_F(TheoryFolder, DriverEdgeCases) {
    Ephemeris e(Dir());
    PositionTable t{};
    EvalEphemeris(e, t, 2451545.0L);
    EXPECT_EQ(e.eta, 0);
    EXPECT_EQ(e.p, 0);
    EXPECT_EQ(e.bigPi, 3.0521686847819316L);

    // The Sun's latitude is the negated Earth latitude of the Sun's own light-time pass.
    const Ext jd = 2460311.75L;
    EvalEphemeris(e, t, jd);
    Ephemeris ref(Dir());
    ref.SetPlainEvaluation(true);
    Ext r0 = Series(ref, 3, 3, (jd - 2451545) / 365250);
    Ext b0 = Series(ref, 3, 2, (jd - 0.0057755183L * r0 - 2451545) / 365250);
    EXPECT_NEAR(t[9].lat, -b0 / kDegToRad, 1e-10L);
    EXPECT_NEAR(e.sunLat, -b0, 1e-12L);

    // "lb.dat": eleven lines of 9-character fields; the Moon's line carries four numbers.
    auto lines = ReadTextLines(Path("lb.dat"));
    ASSERT_EQ(lines.size(), 11u);
    const std::size_t fields[11] = {3, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2};
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(lines[i].size(), fields[i] * 10 - 1) << lines[i];
    char moon[16];
    std::snprintf(moon, sizeof moon, "%9.5Lf", t[8].lon);
    EXPECT_EQ(lines[4].substr(0, 9), moon);
    EvalEphemeris(e, t, jd + 0.1L);  // rewritten, not appended
    EXPECT_EQ(ReadTextLines(Path("lb.dat")).size(), 11u);

    // Longitudes stay in [0, 360) even where the nutation pushes them over the seam.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14}) {
        EXPECT_GE(t[n].lon, 0);
        EXPECT_LT(t[n].lon, 360);
    }
}

// Far outside the Pluto series' range the quadrant rule still keeps Pluto within 90 degrees
// of its reference longitude (the folded mean-motion position).
TEST_F(TheoryFolder, PlutoFarOutsideItsRangeStaysNearTheReference) {
    Ephemeris e(Dir());
    PositionTable t{};
    for (Ext jd : {0.5L, 1000000.5L, 2000000.5L, 2600000.5L, 3500000.5L, 5000000.5L}) {
        EvalEphemeris(e, t, jd);
        Ext d = std::fabs(e.helio[9].l - e.nutation - e.plutoReference * kDegToRad);
        if (d > kPi) d = 2 * kPi - d;
        EXPECT_LE(d, kPi / 2 + 1e-12L) << jd;
    }
    // Absurd moments give meaningless positions, but the call returns at once (whole turns are
    // reduced exactly instead of stepped through) and the heliocentric rule still holds.
    for (Ext jd : {-1e9L, 1e10L}) {
        EvalEphemeris(e, t, jd);
        Ext d = std::fabs(e.plutoPrecessedLon - e.plutoReference);
        d = std::fmod(d, 360.0L);
        if (d > 180) d = 360 - d;
        if (d > 90) d = 180 - d;  // turned by the rule
        EXPECT_LE(d, 90) << jd;
    }
    // The rule itself: a precessed longitude more than 90 degrees away is turned by 180.
    e.eta = e.p = 0;
    e.bigPi = 3.0521686847819316L;
    e.plutoReference = 10;
    e.helio[9] = {200 * kDegToRad, 0, 40};
    PrecessPluto(e, 9);
    EXPECT_NEAR(e.helio[9].l / kDegToRad, 20, 1e-9L);
    EXPECT_NEAR(e.plutoPrecessedLon, 200, 1e-9L);
}

TEST_F(TheoryFolder, MoonTermsWeightedByEccentricityPerUnitOfM) {
    // One longitude term with m = 2 and one with m = 0; no latitude or distance terms.
    Write("moonl.tin", {MoonTerm(0, 2, 0, 0, 1000000), MoonTerm(1, 0, 0, 0, 500000)}, 14);
    Write("moonb.tin", {MoonTerm(0, -1, 0, 1, 1000000)}, 14);
    Write("moonr.tin", {}, 14);
    const Ext jd = 2451545 + 36525;  // T = 1
    Ext T = 1, E = 1 - 0.002516L * T - 0.0000074L * T * T;
    Ext Lp = 218.3164591L + 481267.88134236L - 0.0013268L + 1 / 538841.0L - 1 / 65194000.0L;
    Ext D = 297.8502042L + 445267.1115168L - 0.00163L + 1 / 545868.0L - 1 / 113065000.0L;
    Ext M = 357.5291092L + 35999.0502909L - 0.0001536L + 1 / 24490000.0L;
    Ext Mp = 134.9634114L + 477198.8676313L + 0.008997L + 1 / 69699.0L - 1 / 14712000.0L;
    Ext F = 93.2720993L + 483202.0175273L - 0.0034029L - 1 / 3526000.0L + 1 / 863310000.0L;
    Ext A1 = 119.75L + 131.849L, A2 = 53.09L + 479264.29L, A3 = 313.45L + 481266.484L;
    auto s = [](Ext deg) { return std::sin(deg * kDegToRad); };
    Ext lsum = 1000000 * s(2 * M) * E * E + 500000 * s(D) + 3958 * s(A1) + 1962 * s(Lp - F) + 318 * s(A2);
    Ext bsum = 1000000 * s(F - M) * E - 2235 * s(Lp) + 382 * s(A3) + 175 * s(A1 - F) + 175 * s(A1 + F) +
               127 * s(Lp - Mp) - 115 * s(Lp + Mp);
    Ext lon = std::fmod(Lp + lsum / 1000000, 360.0L);
    for (bool plain : {false, true}) {
        Ephemeris e(Dir());
        e.SetPlainEvaluation(plain);
        EvalMoon(e, jd);
        EXPECT_NEAR(e.moonLon, lon, 1e-9L);
        EXPECT_NEAR(e.moonLat, bsum / 1000000, 1e-9L);
        EXPECT_EQ(e.moonDist, 385000.56L);
    }
    // At T = 0 the mean arguments are their constants.
    Ephemeris e(Dir());
    EvalMoon(e, 2451545.0L);
    EXPECT_EQ(e.moonD, 297.8502042L);
    EXPECT_EQ(e.moonF, 93.2720993L);
}

TEST(Geocentric, PlanetInLineWithTheEarthOnTheXAxis) {
    Ephemeris e("");
    for (Ext y : {2.0L, -2.0L}) {
        e.helio[3] = {0, 0, 1};     // Earth at x = 1
        e.helio[5] = {std::atan2(y, 1.0L), 0, std::sqrt(1 + y * y)};  // Jupiter at x = 1 as well
        e.helio[5].r = 1 / std::cos(e.helio[5].l);
        ToGeocentric(e, 5);
        // Rounding may leave x a hair off zero; the direction is still 90 or 270 degrees.
        EXPECT_NEAR(e.helio[5].l / kDegToRad, y > 0 ? 90 : 270, 1e-9L);
        EXPECT_NEAR(e.helio[5].r, 2, 1e-15L);
    }
    e.helio[3] = {0, 0, 0};
    e.helio[5] = {kPi / 2, 0, 0};  // exactly x = 0, y = 0
    ToGeocentric(e, 5);
    EXPECT_EQ(e.helio[5].l, kPi / 2);
}

}  // namespace
}  // namespace zori
