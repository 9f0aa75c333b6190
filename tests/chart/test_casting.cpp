#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/Casting.h"

using namespace zori;

namespace {

// A working folder with a town file of our own; the theories come from the shipped data.
struct Casting : ::testing::Test {
    std::string dir = ::testing::TempDir() + "zori_casting";
    std::unique_ptr<Ephemeris> eph;
    ChartContext ctx;
    ChartState st;
    ConfRecord conf;
    PlaceState places;
    NameEntry name{"TEST", 1, 1};

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eph = std::make_unique<Ephemeris>(ZORI_TEST_DATA_DIR, dir);
        UseEphemeris(ctx, *eph);
        LoadChartCatalogues(ctx, ZORI_TEST_DATA_DIR);
        ctx.houseSystem = kPlacidus;
        RecordFile(TownPath(dir), kTownRecordSize)
            .create({EncodeTown({"MOSCOW", 37.6175L, 55.7508L}), EncodeTown({"NOVOSIBIRSK", 82.9346L, 55.0415L})});
        conf.KeepAsNatal = 1;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static DataRecord Record(const char* place, const char* residence) {
        DataRecord r;
        r.name = "TEST";
        r.birthDate = "1507+1985";
        r.birthTime = "133000";
        r.birthZone = "+0400";
        r.birthPlace = place;
        r.residence = residence;
        r.event.place = r.event2.place = place;
        return r;
    }
};

Ext Wrap(Ext v) {
    Ext out;
    Norm360(out, v);
    return out;
}

}  // namespace

TEST_F(Casting, SamePlaceGivesIdenticalVariantsAndFilesTheNatalSnapshot) {
    DataRecord r = Record("MOSCOW", "  MOSCOW ");
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, r, name));
    EXPECT_EQ(st.working.localCusps, st.working.natalCusps);
    EXPECT_EQ(st.natal.positions, st.working.positions);
    EXPECT_EQ(st.natal.natalCusps, st.working.natalCusps);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(st.natalTables.ObjectHouses[i], st.localTables.ObjectHouses[i]) << i;
    EXPECT_EQ(st.natalTables.HouseRulers, st.localTables.HouseRulers);
    EXPECT_EQ(st.natalName.name, "TEST");
    EXPECT_EQ(st.currentPlace, "MOSCOW");
    // Positions 0..16 come from the computation, 17..20 are the lots with no motion.
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(st.working.positions[k], st.computed.positions[k].lon);
    EXPECT_EQ(st.working.speeds[17], 360);
}

TEST_F(Casting, LotsUseTheNatalAscendantWhileTheLocalChartIsShown) {
    DataRecord r = Record("MOSCOW", "NOVOSIBIRSK");
    st.natalShown = false;
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, r, name));
    const ChartTables& t = st.working;
    EXPECT_GT(std::fabs(t.localCusps[1] - t.natalCusps[1]), 10);  // 45 degrees of longitude apart
    EXPECT_EQ(st.shownCusps, t.localCusps);
    int s = DayNightSign(t.natalCusps[1], t.positions[9]);
    EXPECT_NEAR(static_cast<double>(t.positions[17]),
                static_cast<double>(Wrap(t.natalCusps[1] + s * (t.positions[8] - t.positions[9]))), 1e-9);
    EXPECT_NEAR(static_cast<double>(t.positions[20]),
                static_cast<double>(Wrap(t.natalCusps[1] - s * (t.positions[5] - t.positions[3]))), 1e-9);
    // The local variant places objects into the residence's houses.
    bool differs = false;
    for (int i = 0; i <= 20; ++i) differs |= st.natalTables.ObjectHouses[i][0] != st.localTables.ObjectHouses[i][0];
    EXPECT_TRUE(differs);
    ShowVariant(st, true);
    EXPECT_EQ(st.shownCusps, t.natalCusps);
    EXPECT_EQ(st.shown.ObjectHouses, st.natalTables.ObjectHouses);
}

TEST_F(Casting, SnapshotsFollowTheModeWords) {
    DataRecord natal = Record("MOSCOW", "MOSCOW");
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, natal, name));
    auto natalPositions = st.natal.positions;

    // A horary chart cast without replacing the natal one: its own snapshot is filed, and the
    // working positions come back from the natal snapshot.
    conf.KeepAsNatal = 0;
    conf.HoraryMode = 1;
    DataRecord horary = Record("NOVOSIBIRSK", "NOVOSIBIRSK");
    horary.birthDate = "0101+2020";
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, horary, name));
    EXPECT_EQ(st.natal.positions, natalPositions);
    EXPECT_NE(st.horary.positions[9], natalPositions[9]);
    EXPECT_EQ(st.working.positions, natalPositions);
    EXPECT_EQ(st.return1.positions[9], 0);  // its mode word was 0
}

TEST_F(Casting, UnknownPlaceCastsNothing) {
    DataRecord r = Record("MOSCOW", "MOSCOW");
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, r, name));
    auto before = st.working.positions;
    DataRecord unknown = Record("MOSCOW", "ATLANTIS");
    unknown.birthDate = "0101+2020";
    EXPECT_FALSE(CastCurrentChart(dir, ctx, st, conf, places, unknown, name));
    EXPECT_TRUE(places.unknown[kResidenceFlag]);
    EXPECT_EQ(st.working.positions, before);
}

TEST_F(Casting, DayNightSignStaysWhileAForecastRingIsShown) {
    DataRecord r = Record("MOSCOW", "MOSCOW");
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, r, name));
    EXPECT_EQ(st.dayNight, 1);  // 13:30 in July: day
    conf.SecondChartCount = 1;
    DataRecord night = Record("MOSCOW", "MOSCOW");
    night.birthTime = "013000";
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, night, name));
    EXPECT_EQ(st.dayNight, 1);
    conf.SecondChartCount = 0;
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, night, name));
    EXPECT_EQ(st.dayNight, -1);
}

TEST_F(Casting, ThemeChartPutsTheChosenLongitudeOnTheAscendant) {
    DataRecord r = Record("MOSCOW", "NOVOSIBIRSK");
    ASSERT_TRUE(CastCurrentChart(dir, ctx, st, conf, places, r, name));
    // The chart's own Ascendant gives back its own houses.
    GeoPlace moscow{37.6175L, 55.7508L};
    CuspTable same = CuspsForAscendant(st.computed, moscow, kPlacidus, st.working.natalCusps[1]);
    for (int k = 1; k <= 12; ++k)
        EXPECT_NEAR(static_cast<double>(same[k]), static_cast<double>(st.working.natalCusps[k]), 1e-6) << k;
    // The Sun on the Ascendant, at both places.
    Ext sun = st.working.positions[9];
    ThemeChart(st, places, kPlacidus, sun, r);
    EXPECT_NEAR(static_cast<double>(st.working.natalCusps[1]), static_cast<double>(sun), 1e-6);
    EXPECT_NEAR(static_cast<double>(st.working.localCusps[1]), static_cast<double>(sun), 1e-6);
    EXPECT_NE(st.working.natalCusps[10], st.working.localCusps[10]);
    EXPECT_EQ(st.shownCusps, st.working.natalCusps);
    EXPECT_EQ(st.natalTables.ObjectHouses[9][0], 1);  // the Sun is in the first house now
    // Near the pole a longitude that never rises falls back to equal houses from it.
    CuspTable polar = CuspsForAscendant(st.computed, GeoPlace{0, 89}, kPlacidus, 90);
    for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(static_cast<double>(polar[k])));
}
