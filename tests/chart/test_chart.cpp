#include <gtest/gtest.h>

#include <cmath>

#include "engine/chart.h"
#include "engine/cp1251.h"

using namespace zori;

namespace {

double Ang(long double a, long double b) {
    double d = std::fmod(static_cast<double>(a - b), 360.0);
    if (d < 0) d += 360;
    return d > 180 ? 360 - d : d;
}

// A stand-in ephemeris: every object moves uniformly from a chosen place; `tweak` may
// override entries for one test.
struct FakeSky {
    std::array<double, 17> lon0{}, rate{};  // degrees, degrees per day
    std::function<void(PositionTable&, Ext)> tweak;
    int calls = 0;
    FakeSky() {
        for (int i = 0; i < 17; ++i) {
            lon0[i] = 17.0 * i + 3;
            rate[i] = 0.05 * (i + 1);
        }
        rate[9] = 0.9856;
        rate[8] = 13.2;
    }
    void operator()(PositionTable& t, Ext jd) {
        ++calls;
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14}) {
            t[i].lon = std::fmod(lon0[i] + rate[i] * static_cast<double>(jd - 2451545), 360.0);
            if (t[i].lon < 0) t[i].lon += 360;
            t[i].lat = 0.1 * i;
        }
        if (tweak) tweak(t, jd);
    }
};

ChartContext Context(FakeSky& sky) {
    ChartContext ctx;
    ctx.positions = [&sky](PositionTable& t, Ext jd) { sky(t, jd); };
    LoadChartCatalogues(ctx, ZORI_TEST_DATA_DIR);
    return ctx;
}

DataRecord Record(const char* date = "1506+2001", const char* time = "123000", const char* zone = "+0300") {
    DataRecord r;
    r.name = "test";
    r.birthDate = date;
    r.birthTime = time;
    r.birthZone = zone;
    r.birthPlace = Utf8ToCp1251("Москва");
    r.residence = r.birthPlace;
    r.event.index = 'N';
    r.event.date = "0101+2020";
    r.event.time = "120000";
    r.event.zone = "+0300";
    return r;
}

const GeoPlace kMoscow{37.6156L, 55.7522L};
const GeoPlace kNovosibirsk{82.9346L, 55.0415L};

}  // namespace

TEST(ChartBasics, LatitudeObliquitySiderealTime) {
    EXPECT_NEAR(static_cast<double>(GeocentricLatitude(45)), 45 - (692.74 - 0.003) / 3600, 1e-12);
    EXPECT_EQ(GeocentricLatitude(0), 0);
    EXPECT_NEAR(static_cast<double>(MeanObliquity(2000) / kDegToRad), 23.452294444444444 - 100 * 0.4684 / 3600, 1e-12);
    // Greenwich mean sidereal time at 0h UT: 1 January 2000 6h 39m 52.27s; 10 April 1987
    // 13h 10m 46.37s (published values); the series is good to about a second.
    struct { int y, doy; double h; } cases[] = {{2000, 1, 6 + 39 / 60.0 + 52.27 / 3600}, {1987, 100, 13 + 10 / 60.0 + 46.37 / 3600}};
    for (auto c : cases) {
        Ext days = JulianDay(c.y, c.doy, 0) - 2415020.5L;
        EXPECT_NEAR(static_cast<double>(SiderealTimeAt0h(days, days / 36525)), c.h, 1.5 / 3600) << c.y;
        // The same day at 18h has the same S0.
        EXPECT_EQ(SiderealTimeAt0h(days, days / 36525), SiderealTimeAt0h(days + 0.75L, days / 36525)) << c.y;
    }
    // Before 1900, a moment at exactly 0h belongs to its own day too.
    Ext d = JulianDay(1850, 40, 0) - 2415020.5L;
    EXPECT_EQ(SiderealTimeAt0h(d, 0), SiderealTimeAt0h(d + 0.5L, 0));
    EXPECT_NEAR(static_cast<double>(SiderealTimeAt0h(d + 1, 0) - SiderealTimeAt0h(d, 0)), 236.55536049 / 3600, 1e-9);
}

TEST(ChartBasics, EquatorialToEclipticAgreesWithSphericalTrigonometry) {
    // Reference: ecliptic unit vector from the equatorial one, rotated by hand.
    Obliquity o = Obliquity::FromRadians(23.44 * kDegToRad);
    for (double ra = 0; ra < 360; ra += 15) {
        for (double dec : {-90.0, -89.5, -60.0, -23.0, 0.0, 0.5, 35.0, 66.0, 89.0, 90.0}) {
            Ext lon, lat;
            EquatorialToEcliptic(o, ra * kDegToRad, dec * kDegToRad, lon, lat);
            double a = ra * kDegToRad, d = dec * kDegToRad, e = static_cast<double>(o.eps);
            double x = std::cos(d) * std::cos(a), y = std::cos(d) * std::sin(a), z = std::sin(d);
            double y2 = y * std::cos(e) + z * std::sin(e), z2 = -y * std::sin(e) + z * std::cos(e);
            double wantLon = std::atan2(y2, x) / kDegToRad;
            double wantLat = std::atan2(z2, std::hypot(x, y2)) / kDegToRad;
            if (std::fabs(dec) < 90) {
                EXPECT_LT(Ang(lon, wantLon), 1e-6) << ra << " " << dec;
            }
            EXPECT_NEAR(static_cast<double>(lat), wantLat, 1e-6) << ra << " " << dec;
            EXPECT_GE(lon, 0);
            EXPECT_LT(lon, 360);
        }
    }
}

TEST(ChartBasics, HousesForRAMCMatchesHousesAt) {
    ChartPositions c;
    c.year = 1990;
    c.ut = 7.25;
    c.s0 = 11.5;
    c.obliquity = Obliquity::FromRadians(MeanObliquity(1990));
    for (int sys = 0; sys < 4; ++sys) {
        HouseResult h = HousesAt(c, kMoscow, sys);
        CuspTable t = HousesForRAMC(c, kMoscow, sys, h.lst * 15 * kDegToRad);
        for (int k = 1; k <= 12; ++k) EXPECT_NEAR(static_cast<double>(t[k]), static_cast<double>(h.cusps[k]), 1e-9);
        EXPECT_NEAR(static_cast<double>(h.lst), 7.25 * 1.0027379092558308 + 11.5 + 37.6156 / 15, 1e-12);
    }
}

TEST(ComputeChart, ConstantSpeedsWrapAndObjectTenSign) {
    FakeSky sky;
    sky.tweak = [](PositionTable& t, Ext jd) {
        // object 3 crosses 0 Aries between the two evaluations
        t[3].lon = jd < 2452075.95L ? 359.9L : 0.1L;
    };
    ChartContext ctx = Context(sky);
    DataRecord r = Record();
    ChartPositions c = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, r);
    EXPECT_EQ(sky.calls, 2);
    EXPECT_NEAR(static_cast<double>(c.speeds[3].lon), 0.2, 1e-9);
    EXPECT_EQ(c.speeds[13].lon, -0.0052953921971252566L);
    EXPECT_EQ(c.speeds[11].lon, 0.014080676172844055L);
    EXPECT_EQ(c.speeds[15].lon, 0.011138613861386138L);
    EXPECT_EQ(std::fabs(c.speeds[10].lon), 0.0001397684815795638L);
    EXPECT_NEAR(static_cast<double>(c.speeds[9].lon), 0.09856, 1e-9);
    EXPECT_NEAR(static_cast<double>(c.positions[14].lon), std::fmod(sky.lon0[14] + sky.rate[14] * static_cast<double>(c.jd - 2451545) + 180, 360.0), 1e-6);
    // The sign of object 10's speed follows its elongation from the Sun across 90 degrees.
    for (double elong : {89.99, 90.01, -89.99, -90.01, 10.0, 170.0}) {
        FakeSky s2;
        s2.tweak = [elong](PositionTable& t, Ext jd) {
            Ext days = jd - 2415020.5L;
            Ext p10 = 170.7L + 360 * FracPart(days / 705.2L / 365.2422L);
            Norm360(t[9].lon, p10 + elong);
        };
        ChartContext c2 = Context(s2);
        DataRecord r2 = Record();
        ChartPositions p = ComputeChart(c2, kMoscow, kMoscow, kMoscow, r2);
        EXPECT_EQ(p.speeds[10].lon > 0, std::fabs(elong) < 90) << elong;
    }
}

TEST(ComputeChart, MomentHousesAndResidence) {
    FakeSky sky;
    ChartContext ctx = Context(sky);
    ctx.houseSystem = kPlacidus;
    DataRecord r = Record("1506+2001", "023000", "+0300");
    ChartPositions c = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, r);
    // 02:30 at +03:00 is 23:30 UT of 14 June.
    EXPECT_EQ(c.day, 14);
    EXPECT_EQ(c.month, 6);
    EXPECT_NEAR(static_cast<double>(c.ut), 23.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(c.jd), 2452075.5 - 0.5 / 24, 1e-9);
    EXPECT_EQ(r.birthTime, "023000");  // event index N: the entered time stays
    EXPECT_EQ(r.birthDate, "1506+2001");
    // Same place name and coordinates: the local cusps are the same table.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.localCusps[k], c.cusps[k]);
    CuspTable want = ComputeCusps(c.obliquity, kPlacidus, c.phiPrime, c.lst * 15 * kDegToRad);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.cusps[k], want[k]);
    // A residence elsewhere: its own cusps, the birth cusps untouched.
    r.residence = Utf8ToCp1251("Новосибирск");
    ChartPositions d = ComputeChart(ctx, kMoscow, kNovosibirsk, kMoscow, r);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(d.cusps[k], c.cusps[k]);
    Ext lstRes = c.lst + (kNovosibirsk.lon - kMoscow.lon) / 15;
    Normalise(lstRes, 24, 0);
    CuspTable local = ComputeCusps(c.obliquity, kPlacidus, GeocentricLatitude(kNovosibirsk.lat) * kDegToRad,
                                   lstRes * 15 * kDegToRad);
    for (int k = 1; k <= 12; ++k) EXPECT_LT(Ang(d.localCusps[k], local[k]), 1e-9) << k;
    EXPECT_GT(Ang(d.localCusps[1], d.cusps[1]), 10);
    // Chiron on 15 June 2001 lies between table B's June and July values.
    DataRecord j = Record("1506+2001", "030000", "+0300");
    ChartPositions cj = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, j);
    EXPECT_LT(cj.positions[16].lon, UnpackDddMm(266.5600L));
    EXPECT_GT(cj.positions[16].lon, UnpackDddMm(264.5620L));
}

TEST(ComputeChart, DayFlagAndSignificators) {
    for (double sunFromAsc : {-30.0, 30.0}) {
        for (char sex : {kSexMale, kSexFemale, '0'}) {
            FakeSky sky;
            ChartContext ctx = Context(sky);
            DataRecord r = Record();
            r.sex = sex;
            ChartPositions probe = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, r);
            sky.tweak = [&](PositionTable& t, Ext) { Norm360(t[9].lon, probe.cusps[1] + sunFromAsc); };
            ChartPositions c = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, r);
            bool day = sunFromAsc < 0;  // just above the eastern horizon
            EXPECT_EQ(c.dayFlag, day);
            bool fem = sex == kSexFemale;
            int p = day ? (fem ? 9 : 6) : (fem ? 5 : 8), s = day ? (fem ? 5 : 8) : (fem ? 9 : 6);
            EXPECT_EQ(c.significators[0], p);
            EXPECT_EQ(c.significators[1], s);
        }
    }
}

TEST(ComputeChart, TimeCorrectionConvergesAndKeepsLocalTime) {
    for (char code : {'B', '9', '6', '3'}) {
        FakeSky sky;
        ChartContext ctx = Context(sky);
        DataRecord r = Record("0303+1985", "101500", "+0500");
        r.event.index = code;
        r.event.date = "2010+2010";
        r.event.time = "143000";
        r.event.zone = "+0300";
        ChartPositions c = ComputeChart(ctx, kMoscow, kMoscow, kNovosibirsk, r);
        EXPECT_EQ(sky.calls, 3) << code;
        EXPECT_NE(r.birthTime, "101500") << code;
        // The record now holds the corrected local time: casting it again without correction
        // gives the corrected moment (within the last step of the iteration, a few seconds).
        DataRecord again = r;
        again.event.index = 'N';
        FakeSky s2;
        ChartContext c2 = Context(s2);
        ChartPositions d = ComputeChart(c2, kMoscow, kMoscow, kNovosibirsk, again);
        EXPECT_NEAR(static_cast<double>(d.jd - c.jd) * 86400, 0, 10) << code;
        EXPECT_LT(std::fabs(static_cast<double>(d.jd - JulianDay(1985, 62, 10.25L - 5))), 0.5) << code;
        // With the switch off the same record keeps its time.
        DataRecord off = Record("0303+1985", "101500", "+0500");
        off.event = r.event;
        c2.timeCorrection = false;
        ComputeChart(c2, kMoscow, kMoscow, kNovosibirsk, off);
        EXPECT_EQ(off.birthTime, "101500");
    }
}

TEST(ComputeChart, CorrectTimeEndsAtItsBound) {
    // An object racing round the sky (a degree per second) never lets the mismatch settle.
    ChartPositions c;
    c.year = 2000;
    c.jd = 2451545;
    c.jd2 = 2451545 + 3000;
    c.s0 = 6.6;
    c.ut = 12;
    c.obliquity = Obliquity::FromRadians(MeanObliquity(2000));
    c.phiPrime = 0.9;
    c.positions[4].lon = 100;
    c.speeds[4].lon = 8640;
    TimeCorrection t = CorrectTime(c, kMoscow, kMoscow, '4', '0');
    EXPECT_FALSE(t.converged);
    EXPECT_EQ(t.passes, kCorrectTimeMaxPasses);
    EXPECT_TRUE(std::isfinite(static_cast<double>(t.sum)));
    EXPECT_TRUE(std::isfinite(static_cast<double>(c.jd)));
}

TEST(ComputeChart, StarsAndGalaxiesOfDate) {
    FakeSky sky;
    ChartContext ctx = Context(sky);
    DataRecord r = Record("0101+2000", "120000", "+0000");
    ChartPositions c = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, r);
    // Ecliptic longitudes of date, 2000: Regulus 149 deg 50', Spica 203 deg 50', Aldebaran 69 deg 47'.
    EXPECT_LT(Ang(c.stars[20].lon, 149 + 50 / 60.0), 2 / 60.0);
    EXPECT_LT(Ang(c.stars[15].lon, 203 + 50 / 60.0), 2 / 60.0);
    EXPECT_LT(Ang(c.stars[13].lon, 69 + 47 / 60.0), 2 / 60.0);
    EXPECT_NEAR(static_cast<double>(c.stars[15].lat), -2.05, 0.05);  // Spica south of the ecliptic
    // Sirius (southern, moving south): its latitude of 2050 lies further south than that of 1950.
    DataRecord a = Record("0101+1950", "120000", "+0000"), b = Record("0101+2050", "120000", "+0000");
    ChartPositions ca = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, a);
    ChartPositions cb = ComputeChart(ctx, kMoscow, kMoscow, kMoscow, b);
    EXPECT_LT(cb.stars[0].lat, ca.stars[0].lat);
    // M31 in 2000: about 27 deg 51' of longitude, 33 deg 21' of north latitude.
    EXPECT_LT(Ang(c.galaxies[3].lon, 27.85), 0.1);
    EXPECT_NEAR(static_cast<double>(c.galaxies[3].lat), 33.35, 0.1);
}
