#include <gtest/gtest.h>

#include "aspects/orbs.h"
#include "engine/errors.h"

using namespace zori;

TEST(PairOrb, SmallLargeAndMixedOrbs) {
    struct { double p, q, pair; } cases[] = {
        {10, 12, 12}, {12, 10, 12},     // both large: the larger
        {6, 4, 4}, {4, 6, 4},           // both small: the smaller
        {12, 6, 6.5}, {6, 12, 6.5},     // one of each: the small one plus 0.5
        {8.5, 6, 6}, {6, 8.5, 6},       // 8.5 is neither small nor large: no 0.5
        {8.5, 12, 12}, {12, 8.5, 12},
        {9, 9, 9}, {5, 5, 5},
        {0, 12, 0}, {12, 0, 0},         // a zero orb stays zero, without the 0.5
        {0, 0, 0},
    };
    for (auto c : cases) EXPECT_DOUBLE_EQ(PairOrb(c.p, c.q), c.pair) << c.p << " " << c.q;
}

TEST(PairOrbs, WholeTableFromObjectOrbsAndUseBytes) {
    ObjectOrbs o;
    for (auto& c : o.cls) c = {5, 3, 1, 1};
    o.cls[9] = {12, 10, 1, 1};  // Sun
    o.cls[8] = {10, 9, 1, 1};   // Moon
    o.cls[4] = {7, 6, 1, 0};    // Jupiter: separating orb not in use
    o.cls[0] = {0, 0, 0, 0};    // Pluto: both cells cleared
    PairOrbs p = ComputePairOrbs(o);
    EXPECT_DOUBLE_EQ(p.v[8][9], 12);   // applying, both large
    EXPECT_DOUBLE_EQ(p.v[9][8], 10);   // separating, both large
    EXPECT_DOUBLE_EQ(p.v[4][9], 7.5);  // applying, one of each
    EXPECT_DOUBLE_EQ(p.v[9][4], 0);    // Jupiter has no separating orb
    EXPECT_DOUBLE_EQ(p.v[4][5], 5);
    EXPECT_DOUBLE_EQ(p.v[5][4], 0);
    EXPECT_DOUBLE_EQ(p.v[3][3], 5);    // the diagonal is the applying orb
    for (int k = 0; k < kClassCount; ++k) {
        EXPECT_EQ(p.v[0][static_cast<std::size_t>(k)], 0) << k;
        EXPECT_EQ(p.v[static_cast<std::size_t>(k)][0], 0) << k;
    }
    EXPECT_FALSE(PairEntryInUse(o, 0, 5));
    EXPECT_TRUE(PairEntryInUse(o, 4, 9));
    EXPECT_FALSE(PairEntryInUse(o, 9, 4));
}

TEST(PairOrbs, NodeAndApogeeEntriesHeldAtFive) {
    PairOrbs p;
    for (auto& row : p.v) row.fill(1.0);
    ForceNodeApogeeOrbs(p);
    for (std::size_t k = 0; k < kClassCount; ++k)
        for (std::size_t c : {13u, 14u}) {
            double expected = k <= 16 ? 5.0 : 1.0;
            EXPECT_EQ(p.v[c][k], expected) << c << " " << k;
            EXPECT_EQ(p.v[k][c], expected) << c << " " << k;
        }
    EXPECT_EQ(p.v[9][8], 1.0);
}

TEST(GridNumbers, ParseWithTheGivenSeparator) {
    struct { const char* text; char sep; long double value; } ok[] = {
        {"5", ',', 5}, {" 6,5 ", ',', 6.5}, {"-2,25", ',', -2.25}, {"+3", ',', 3},
        {",5", ',', 0.5}, {"5,", ',', 5}, {"1,5e1", ',', 15}, {"2E-1", '.', 0.2L}, {"6.5", '.', 6.5},
    };
    for (auto c : ok) {
        auto v = ParseGridNumber(c.text, c.sep);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_NEAR(static_cast<double>(*v), static_cast<double>(c.value), 1e-15) << c.text;
    }
    EXPECT_FALSE(ParseGridNumber("", ',').has_value());
    EXPECT_FALSE(ParseGridNumber("   ", ',').has_value());
    for (const char* bad : {"6.5", "abc", "5,5,5", "-", ",", "1e", "5 5", "0x10", "6,5°"}) {
        try {
            ParseGridNumber(bad, ',');
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.text(), bad);
            EXPECT_NE(std::string(e.what()).find("floating point"), std::string::npos);
        }
    }
}

TEST(GridNumbers, FormatAndTheDotRule) {
    EXPECT_EQ(FormatGridNumber(6.5, ','), "6,5");
    EXPECT_EQ(FormatGridNumber(5, ','), "5");
    EXPECT_EQ(FormatGridNumber(1.5L, '.'), "1.5");
    EXPECT_EQ(FormatGridNumber(0.1 + 0.2, ','), "0,3");  // 15 digits, as the grids show
    EXPECT_EQ(DotToSeparator("6.5", ','), "6,5");
    EXPECT_EQ(DotToSeparator("6.5.1", ','), "6,5.1");  // only the first
    EXPECT_EQ(DotToSeparator("6.5", '.'), "6.5");
    for (double v : {0.0, 2.0, 6.5, 8.25, 12.0, 0.125})
        EXPECT_EQ(*ParseGridNumber(FormatGridNumber(v, ','), ','), v);
}
