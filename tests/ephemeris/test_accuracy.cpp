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
        for (int n : kObjects) std::printf(" %s %.5f\"", kNames[n], v[n]);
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
