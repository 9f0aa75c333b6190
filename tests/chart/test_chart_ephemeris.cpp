#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/chart.h"

using namespace zori;

namespace {

double Ang(long double a, long double b) {
    double d = std::fmod(static_cast<double>(a - b), 360.0);
    if (d < 0) d += 360;
    return d > 180 ? 360 - d : d;
}

struct RealChart : ::testing::Test {
    std::string out = ::testing::TempDir() + "zori_chart_ephemeris";
    Ephemeris* eph = nullptr;
    ChartContext ctx;
    void SetUp() override {
        std::filesystem::create_directories(out);
        eph = new Ephemeris(ZORI_TEST_DATA_DIR, out);
        UseEphemeris(ctx, *eph);
        LoadChartCatalogues(ctx, ZORI_TEST_DATA_DIR);
    }
    void TearDown() override {
        delete eph;
        std::filesystem::remove_all(out);
    }
    static DataRecord Record(const char* date, const char* time, const char* zone) {
        DataRecord r;
        r.birthDate = date;
        r.birthTime = time;
        r.birthZone = zone;
        r.birthPlace = "A";
        r.residence = "A";
        return r;
    }
};

const GeoPlace kGreenwich{0, 51.4769L};

}  // namespace

TEST_F(RealChart, PositionsAndSpeedsOfJ2000) {
    DataRecord r = Record("0101+2000", "120000", "+0000");
    ChartPositions c = ComputeChart(ctx, kGreenwich, kGreenwich, kGreenwich, r);
    EXPECT_EQ(c.jd, 2451545.0L);
    // The Sun's apparent longitude at that moment is 280.369 degrees; it moves 0.1019 degree
    // in 0.1 day.
    EXPECT_LT(Ang(c.positions[9].lon, 280.369), 0.005);
    EXPECT_NEAR(static_cast<double>(c.speeds[9].lon), 0.1019, 0.0005);
    // Speeds are the difference of the two evaluations.
    PositionTable later{};
    EvalEphemeris(*eph, later, c.jd + 0.1L);
    for (int i : {0, 5, 8}) EXPECT_LT(Ang(c.positions[i].lon + c.speeds[i].lon, later[i].lon), 1e-9) << i;
    EXPECT_TRUE(std::filesystem::exists(out + "/lb.dat"));
    // Chiron on 1 January 2000 from table A.
    EXPECT_LT(Ang(c.positions[16].lon, 251.6), 0.5);
}

TEST_F(RealChart, TimeCorrectionIsConsistentWithTheStoredRecord) {
    // The second case moves the birth across midnight (22 July 23:30 UT to 23 July 00:05).
    struct { const char* time; const char* zone; const char* eventDate; const char* newDate; } cases[] = {
        {"064000", "+0400", "0105+2005", "2207+1979"},
        {"233000", "+0000", "0312+1999", "2307+1979"},
    };
    const GeoPlace moscow{37.6L, 55.75L};
    for (auto k : cases) {
        DataRecord r = Record("2207+1979", k.time, k.zone);
        r.sex = kSexFemale;
        r.event.index = 'B';
        r.event.date = k.eventDate;
        r.event.time = "110000";
        r.event.zone = "+0400";
        ChartPositions c = ComputeChart(ctx, moscow, moscow, moscow, r);
        EXPECT_NE(r.birthTime, k.time);
        EXPECT_EQ(r.birthDate, k.newDate);
        DataRecord again = r;
        again.event.index = 'N';
        ChartPositions d = ComputeChart(ctx, moscow, moscow, moscow, again);
        EXPECT_EQ(again.birthTime, r.birthTime);
        EXPECT_NEAR(static_cast<double>(d.jd - c.jd) * 86400, 0, 10) << k.time;
        for (int i = 1; i <= 12; ++i) EXPECT_LT(Ang(d.cusps[i], c.cusps[i]), 0.05) << k.time << " cusp " << i;
        EXPECT_EQ(c.significators[0], c.dayFlag ? 9 : 5);
    }
}
