#include <gtest/gtest.h>

#include "engine/HouseTables.h"

using namespace zori;

namespace {
std::array<Ext, 13> Cusps(std::initializer_list<Ext> c) {
    std::array<Ext, 13> a{};
    int k = 1;
    for (Ext v : c) a[k++] = v;
    return a;
}
// Equal houses from an Ascendant, for tests that only need one odd house.
std::array<Ext, 13> Equal(Ext asc) {
    std::array<Ext, 13> a{};
    for (int k = 1; k <= 12; ++k) {
        Ext v = asc + 30 * (k - 1);
        a[k] = v >= 360 ? v - 360 : v;
    }
    return a;
}
struct Chart {
    std::array<Ext, kChartEntries> pos{}, speed{};
    Chart() { speed.fill(0.1L); }
};
std::vector<int> Row(const std::array<int, kMaxObjects>& r) {
    std::vector<int> v;
    for (int x : r) {
        if (x < 0) break;
        v.push_back(x);
    }
    return v;
}
}  // namespace

TEST(HouseTables, RulersOfTheLastSignOfAHouse) {
    // House 1 runs from cusp 1 to cusp 2; the cases differ only in where those cusps lie.
    struct {
        Ext c1, c2;
        bool firstSign, secondSign, thirdSign;
        const char* why;
    } cases[] = {
        {10, 35, true, false, false, "20 deg in Aries against 5 in Taurus, 5 < 13.176"},
        {25, 40, true, true, false, "5 deg in Aries against 10 in Taurus"},
        {5, 44, true, true, false, "14 deg into Taurus is always enough"},
        {25, 73, true, true, false, "three signs, 13 deg into the third: not enough"},
        {25, 74, true, true, true, "three signs, 14 deg into the third"},
        {3, 20, true, false, false, "within one sign"},
    };
    for (auto& c : cases) {
        auto cusps = Equal(0);
        cusps[1] = c.c1;
        cusps[2] = c.c2;
        Chart ch;
        HouseTables t;
        BuildHouseTables(20, cusps, cusps, ch.pos, ch.speed, t);
        // Aries: Pluto (0); Taurus: Venus (6); Gemini: Mercury (7).
        EXPECT_EQ(t.HouseRulers[1][0], c.firstSign ? 1 : 0) << c.why;
        EXPECT_EQ(t.HouseRulers[1][6], c.secondSign ? 1 : 0) << c.why;
        EXPECT_EQ(t.HouseRulers[1][7], c.thirdSign ? 1 : 0) << c.why;
        EXPECT_EQ(t.ObjectHouses[0][1], c.firstSign ? 1 : 0) << c.why;
    }
}

TEST(HouseTables, SecondRulersCountOnlyWhileRetrograde) {
    auto cusps = Equal(210);  // house 1 is Scorpio: Mars, and Pluto only when retrograde
    Chart ch;
    HouseTables t;
    BuildHouseTables(20, cusps, cusps, ch.pos, ch.speed, t);
    EXPECT_EQ(t.HouseRulers[1][5], 1);
    EXPECT_EQ(t.HouseRulers[1][0], 0);
    ch.speed[0] = -0.001L;
    BuildHouseTables(20, cusps, cusps, ch.pos, ch.speed, t);
    EXPECT_EQ(t.HouseRulers[1][0], 1);
    EXPECT_EQ(t.ObjectHouses[0][1], 1);
    // Pluto also rules Aries (house 6 here) as first ruler, whatever its motion.
    EXPECT_EQ(t.HouseRulers[6][0], 1);
    // The apogees always rule the eighth house.
    EXPECT_EQ(t.ObjectHouses[14][8], 1);
    EXPECT_EQ(t.ObjectHouses[15][8], 1);
    EXPECT_EQ(t.HouseRulers[8][10], 1);
}

TEST(HouseTables, MembersSignsAndCuspPlacement) {
    auto houses = Cusps({350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320});
    Chart ch;
    ch.pos[0] = 355;   // house 1, which contains 0 Aries
    ch.pos[1] = 5;     // house 1
    ch.pos[2] = 20;    // exactly on cusp 2: house 2
    ch.pos[3] = 349.999L;
    for (int i = 4; i <= 20; ++i) ch.pos[i] = 100;  // house 4
    HouseTables t;
    auto natal = Equal(15);
    BuildHouseTables(20, houses, natal, ch.pos, ch.speed, t);
    EXPECT_EQ(Row(t.HouseMembers[1]), (std::vector<int>{0, 1}));
    EXPECT_EQ(t.HouseMembers[2][0], 2);
    EXPECT_EQ(t.ObjectHouses[3][0], 12);
    EXPECT_EQ(t.ObjectSign[0], 12);
    EXPECT_EQ(t.ObjectSign[2], 1);
    EXPECT_EQ(t.SignMembers[12][0], 1);
    EXPECT_EQ(t.SignMembers[1][0], 0);
    EXPECT_EQ(t.CuspSign[1], 12);
    EXPECT_EQ(t.SignCusps[12][0], 1);
    EXPECT_EQ(t.SignCusps[12][1], -1);
    EXPECT_EQ(t.SignCusps[11][0], 12);  // 320 is Aquarius
    EXPECT_EQ(t.SignCusps[2][0], 3);    // cusp 3 at 50 is Taurus
    EXPECT_EQ(t.SignCusps[2][1], -1);
    // Natal cusp 1 at 15 lies in house 1 of these houses, natal cusp 2 at 45 in house 2.
    EXPECT_EQ(t.CuspHouses[1], 1);
    EXPECT_EQ(t.CuspHouses[2], 2);
    EXPECT_EQ(t.CuspHouses[0], -1);
}

TEST(HouseTables, DayNightAndLots) {
    struct { Ext asc, sun; int sign; } cases[] = {
        {100, 100, 1},   // Sun on the Ascendant: day
        {250, 250, 1},   // also in the other half of the circle
        {100, 50, 1}, {100, 150, -1}, {100, 285, 1}, {100, 279, -1},
        {250, 100, 1}, {250, 60, -1}, {250, 300, -1},
    };
    for (auto c : cases) EXPECT_EQ(DayNightSign(c.asc, c.sun), c.sign) << c.asc << " " << c.sun;

    ChartTables t;
    t.natalCusps[1] = 10;
    t.localCusps[1] = 200;  // the lots never use the residence's Ascendant
    t.positions[8] = 100;   // Moon
    t.positions[9] = 50;    // Sun
    t.positions[5] = 0;     // Mars
    t.positions[3] = 30;    // Saturn
    AddLots(t, 1);
    EXPECT_EQ(t.positions[17], 60);
    EXPECT_EQ(t.positions[18], 320);
    EXPECT_EQ(t.positions[19], 340);
    EXPECT_EQ(t.positions[20], 40);
    AddLots(t, -1);
    EXPECT_EQ(t.positions[17], 320);
    for (int k = 17; k <= 20; ++k) {
        EXPECT_EQ(t.speeds[k], 360);
        EXPECT_EQ(t.index[k], k);
    }
}
