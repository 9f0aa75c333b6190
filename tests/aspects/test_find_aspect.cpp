#include <gtest/gtest.h>

#include "aspects/FindAspect.h"

using namespace zori;

namespace {

// Angles 0, 30, ... 180 for the main aspects, minor aspects at angles the tests set.
struct Detector {
    OrbTables t;
    AspectTable rec;
    ConfRecord conf;

    Detector() {
        for (int i = 0; i < 7; ++i) t.angles.angle[static_cast<std::size_t>(i)] = 30.0L * i;
        for (int i = 0; i < 7; ++i) rec.inUse[static_cast<std::size_t>(i)] = (i == 1 || i == 5) ? 0 : 1;
        for (auto& row : t.pairOrbs.v) row.fill(5.0);
        conf.ApplyingOn = 1;
        conf.SeparatingOn = 1;
    }
    void Pair(int ca, int cb, double applying, double separating) {
        int lo = std::min(ca, cb), hi = std::max(ca, cb);
        t.pairOrbs.v[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)] = applying;
        t.pairOrbs.v[static_cast<std::size_t>(hi)][static_cast<std::size_t>(lo)] = separating;
    }
    void Minor(int i, Ext angle, Ext orb) {
        t.angles.angle[static_cast<std::size_t>(i)] = angle;
        rec.orb[static_cast<std::size_t>(i)] = orb;
        rec.inUse[static_cast<std::size_t>(i)] = 1;
    }
    AspectResult Find(int a, Ext lonA, Ext speedA, int b, Ext lonB, Ext speedB) const {
        return FindAspect({a, lonA, speedA}, {b, lonB, speedB}, rec, t, conf);
    }
};

constexpr int kSun = 9, kMoon = 8, kMars = 5, kSaturn = 3, kTrueNode = 12, kAsc = 21;

}  // namespace

TEST(ObjectClass, ClassesOfEveryObjectNumber) {
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,  // bodies and cyclic points
                            13, 13, 14, 14, 15, 16, 16, 16, 16,    // nodes, apogees, Chiron, lots
                            17, 19, 19, 19, 19, 19, 19, 19, 19, 18, 19, 19};  // cusps 1..12
    for (int n = 0; n <= 32; ++n) EXPECT_EQ(ObjectClass(n), expected[n]) << n;
    EXPECT_EQ(ObjectClass(-1), 19);
    EXPECT_EQ(ObjectClass(133), 19);
}

TEST(FindAspect, MotionSignFromBothSpeeds) {
    // Mars is ahead of Saturn by 50 degrees; no aspect is near, only the motion is looked at.
    struct { Ext sAhead, sBehind; int motion; } cases[] = {
        {1.0, 0.5, +1}, {0.5, 1.0, -1}, {0.5, 0.5, +1},  // both direct: faster one ahead grows
        {0.5, -0.2, +1}, {-0.2, 0.5, -1},                // opposite directions
        {-0.2, -0.5, +1}, {-0.5, -0.2, -1}, {-0.3, -0.3, +1},  // both retrograde
    };
    Detector d;
    for (auto c : cases) {
        EXPECT_EQ(d.Find(kMars, 100, c.sAhead, kSaturn, 50, c.sBehind).motion, c.motion)
            << c.sAhead << " " << c.sBehind;
        // The roles follow the positions, not the argument order.
        EXPECT_EQ(d.Find(kSaturn, 50, c.sBehind, kMars, 100, c.sAhead).motion, c.motion);
    }
}

TEST(FindAspect, SeparationIsTheShortArc) {
    Detector d;
    d.Pair(8, 9, 2.5, 2.5);
    // 359 and 1 are 2 degrees apart, in both argument orders; the object at 1 is ahead.
    auto r = d.Find(kSun, 359, 1.0, kMoon, 1, 13.0);
    EXPECT_EQ(r.aspect, 0);
    EXPECT_EQ(r.motion, +1);
    EXPECT_EQ(d.Find(kMoon, 1, 13.0, kSun, 359, 1.0), r);
    // 178 degrees apart: an opposition, not a conjunction 182 degrees wide.
    EXPECT_EQ(d.Find(kSun, 1, 1.0, kMoon, 179, 13.0).aspect, 6);
    d.Pair(8, 9, 1.5, 1.5);
    EXPECT_EQ(d.Find(kSun, 359, 1.0, kMoon, 1, 13.0).aspect, -1);
}

TEST(FindAspect, PhaseApplyingSeparatingAndExact) {
    Detector d;
    struct { Ext lonAhead, sAhead; int phase; } cases[] = {
        {88, 1.0, +1},   // growing toward 90
        {92, 1.0, -1},   // growing away from 90
        {88, -1.0, -1},  // shrinking away from 90
        {92, -1.0, +1},  // shrinking toward 90
        {90, 1.0, -1},   // exact counts as separating, whatever the motion
        {90, -1.0, -1},
    };
    for (auto c : cases) {
        auto r = d.Find(kMars, c.lonAhead, c.sAhead, kSaturn, 0, 0.0);
        EXPECT_EQ(r.aspect, 3) << c.lonAhead << " " << c.sAhead;
        EXPECT_EQ(r.phase, c.phase) << c.lonAhead << " " << c.sAhead;
    }
}

TEST(FindAspect, SwitchesAndTheSearchGoingOn) {
    Detector d;
    d.Minor(7, 93, 2.0);  // a minor aspect beside the square
    // Separating from the square (92, growing).
    d.conf.SeparatingOn = 0;
    EXPECT_EQ(d.Find(kMars, 92, 1.0, kSaturn, 0, 0.0).aspect, 7) << "the search goes on past the square";
    d.rec.inUse[7] = 0;
    EXPECT_EQ(d.Find(kMars, 92, 1.0, kSaturn, 0, 0.0).aspect, -1);
    d.conf.SeparatingOn = 1;
    d.conf.ApplyingOn = 0;
    EXPECT_EQ(d.Find(kMars, 92, 1.0, kSaturn, 0, 0.0).aspect, 3);
    EXPECT_EQ(d.Find(kMars, 88, 1.0, kSaturn, 0, 0.0).aspect, -1) << "applying, switched off";
    // A fixed-orb aspect does not look at the switches.
    d.conf.SeparatingOn = 0;
    d.rec.inUse[1] = 1;
    d.rec.orb[1] = 2;
    EXPECT_EQ(d.Find(kMars, 31, 1.0, kSaturn, 0, 0.0).aspect, 1);
    EXPECT_EQ(d.Find(kMars, 29, 1.0, kSaturn, 0, 0.0).aspect, 1);
}

TEST(FindAspect, LowestEnabledIndexWins) {
    Detector d;
    d.rec.inUse[1] = 1;
    d.rec.orb[1] = 20;       // 30 +- 20
    d.Pair(3, 5, 20, 20);    // sextile 60 +- 20
    EXPECT_EQ(d.Find(kMars, 45, 1.0, kSaturn, 0, 0.0).aspect, 1);
    d.rec.inUse[1] = 0;
    EXPECT_EQ(d.Find(kMars, 45, 1.0, kSaturn, 0, 0.0).aspect, 2);
    d.rec.inUse[2] = 0;
    EXPECT_EQ(d.Find(kMars, 45, 1.0, kSaturn, 0, 0.0).aspect, -1);
}

TEST(FindAspect, PairOrbsZeroMeansNoMainAspect) {
    Detector d;
    d.Pair(3, 5, 0, 0);
    for (int i = 0; i < 7; ++i) d.rec.inUse[static_cast<std::size_t>(i)] = 1;
    d.rec.orb[1] = d.rec.orb[5] = 1;
    for (Ext u : {0.0L, 60.0L, 90.0L, 120.0L, 180.0L})
        EXPECT_EQ(d.Find(kMars, u, 1.0, kSaturn, 0, 0.0).aspect, -1) << u;
    EXPECT_EQ(d.Find(kMars, 30, 1.0, kSaturn, 0, 0.0).aspect, 1) << "fixed orbs still work";
    EXPECT_EQ(d.Find(kMars, 150, 1.0, kSaturn, 0, 0.0).aspect, 5);
}

TEST(FindAspect, ApplyingAndSeparatingOrbsWhateverTheArgumentOrder) {
    Detector d;
    d.Pair(3, 5, 6, 2);  // applying 6, separating 2 for Saturn-Mars
    struct { Ext lonMars, sMars; int aspect; } cases[] = {
        {86, 1.0, 3},   // applying, 4 inside 6
        {94, 1.0, -1},  // separating, 4 outside 2
        {91, 1.0, 3},   // separating, 1 inside 2
    };
    for (auto c : cases) {
        EXPECT_EQ(d.Find(kMars, c.lonMars, c.sMars, kSaturn, 0, 0.0).aspect, c.aspect) << c.lonMars;
        EXPECT_EQ(d.Find(kSaturn, 0, 0.0, kMars, c.lonMars, c.sMars).aspect, c.aspect) << c.lonMars;
    }
}

TEST(FindAspect, OppositeCuspsOnlyInDetectorMode) {
    Detector d;
    EXPECT_EQ(d.Find(kAsc, 10, 1.0, kAsc + 6, 190, 1.0), AspectResult{});
    EXPECT_EQ(d.Find(kAsc + 6, 190, 1.0, kAsc, 10, 1.0).aspect, -1);
    EXPECT_EQ(d.Find(30, 100, 1.0, 24, 280, 1.0).aspect, -1);   // MC and IC
    EXPECT_EQ(d.Find(kAsc, 10, 1.0, kAsc + 5, 190, 1.0).aspect, 6) << "not opposite cusps";
    d.conf.DetectorMode = 1;
    EXPECT_EQ(d.Find(kAsc, 10, 1.0, kAsc + 6, 190.5, 1.0).aspect, 6);
}

TEST(FindAspect, DetectorModeOrbIsOneStepOfTheFirstBody) {
    Detector d;
    d.conf.DetectorMode = 1;
    d.Pair(3, 5, 0, 0);  // pair orbs play no part
    EXPECT_EQ(d.Find(kMars, 90.5, 0.6, kSaturn, 0, 0.0).aspect, 3);
    EXPECT_EQ(d.Find(kMars, 90.5, -0.6, kSaturn, 0, 0.0).aspect, 3) << "absolute value of the speed";
    EXPECT_EQ(d.Find(kMars, 90.7, 0.6, kSaturn, 0, 0.0).aspect, -1) << "0.7 > 0.606";
    EXPECT_EQ(d.Find(kSaturn, 0, 0.0, kMars, 90.5, 0.6).aspect, -1) << "speed of the first object";
    // The nodes take part only while their class is enabled (second orb above 0, second byte 1).
    auto& node = d.t.objectOrbs.cls[13];
    node.separating = 0;
    node.separatingOn = 1;
    EXPECT_EQ(d.Find(kMars, 90.5, 0.6, kTrueNode, 0, -0.005).aspect, -1);
    node.separating = 3;
    EXPECT_EQ(d.Find(kMars, 90.5, 0.6, kTrueNode, 0, -0.005).aspect, 3);
    node.separatingOn = 0;
    EXPECT_EQ(d.Find(kMars, 90.5, 0.6, kTrueNode, 0, -0.005).aspect, -1);
}

TEST(FindAspect, ForecastMoonTakesItsSpeedAsOrb) {
    Detector d;
    d.Pair(8, 9, 10, 10);
    // The Moon ahead of the Sun by 92 (separating) and 88 (applying), moving 1.3 per step.
    d.conf.SecondChartCount = 1;
    EXPECT_EQ(d.Find(kMoon, 91, 1.3, kSun, 0, 0.1).aspect, 3);
    EXPECT_EQ(d.Find(kMoon, 92, 1.3, kSun, 0, 0.1).aspect, -1);
    EXPECT_EQ(d.Find(kMoon, 88, 1.3, kSun, 0, 0.1).aspect, -1);
    EXPECT_EQ(d.Find(kSun, 0, 0.1, kMoon, 92, 1.3).aspect, 3) << "only when the Moon is the first object";
    d.conf.SecondChartCount = 0;
    EXPECT_EQ(d.Find(kMoon, 92, 1.3, kSun, 0, 0.1).aspect, 3);
    d.conf.SecondChartCount = 1;
    d.Pair(8, 9, 0, 10);
    EXPECT_EQ(d.Find(kMoon, 92, 1.3, kSun, 0, 0.1).aspect, 3) << "no applying orb: the pair's own orbs";
}

TEST(FindAspect, NodesUseOneOrbWhenBothOfTheirOrbsAreInUse) {
    Detector d;
    d.Pair(9, 13, 6, 1);  // applying 6, separating 1
    auto& node = d.t.objectOrbs.cls[13];
    // The Sun 93 ahead of the node, moving away: separating by 3.
    node.applyingOn = node.separatingOn = 1;
    EXPECT_EQ(d.Find(kSun, 93, 1.0, kTrueNode, 0, -0.05).aspect, 3);
    EXPECT_EQ(d.Find(kTrueNode, 0, -0.05, kSun, 93, 1.0).aspect, 3);
    node.separatingOn = 0;
    EXPECT_EQ(d.Find(kSun, 93, 1.0, kTrueNode, 0, -0.05).aspect, -1);
    EXPECT_EQ(d.Find(kTrueNode, 0, -0.05, kSun, 93, 1.0).aspect, -1);
}
