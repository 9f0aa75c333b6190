#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/cp1251.h"
#include "engine/galaxies.h"
#include "engine/stars.h"
#include "engine/zfile.h"

using namespace zori;

namespace {

// hours.MMSS / degrees.MMSS to seconds (of time or arc).
double Seconds(long double packed) {
    long double a = std::fabs(packed);
    long double u = std::floor(a);
    long double mm = std::floor((a - u) * 100 + 1e-9L);
    long double ss = ((a - u) * 100 - mm) * 100;
    double s = static_cast<double>(u * 3600 + mm * 60 + ss);
    return packed < 0 ? -s : s;
}

}  // namespace

TEST(StarCatalogue, PrintedRowsAgree) {
    struct { int no; const char* name; double ra, raChange, dec, decChange; } rows[] = {
        {1, "Сириус", 6.44028, 2.64, -16.4051, -5.0},
        {2, "Канопус", 6.23238, 1.33, -52.4054, -2.0},
        {3, "Арктур", 14.1431, 2.74, 19.1843, -18.7},
        {6, "Вега", 18.3605, 2.03, 38.4534, 3.4},
        {14, "Альдебаран", 4.34291, 3.45, 16.2737, 7.1},
        {96, "Альмак", 2.02214, 3.69, 42.1238, 17.2},
    };
    for (auto r : rows) {
        const StarRecord& s = kStarCatalogue[r.no - 1];
        EXPECT_EQ(std::string(kStarNames[r.no - 1]), Utf8ToCp1251(r.name)) << r.no;
        EXPECT_NEAR(Seconds(s.ra), Seconds(r.ra), 1.0) << r.no;        // seconds of time
        EXPECT_NEAR(Seconds(s.dec), Seconds(r.dec), 3.0) << r.no;      // seconds of arc
        EXPECT_NEAR(static_cast<double>(s.raChange), r.raChange, 0.02) << r.no;
        EXPECT_NEAR(static_cast<double>(s.decChange), r.decChange, 0.3) << r.no;
    }
}

TEST(StarCatalogue, FieldsArePackedSexagesimal) {
    for (int i = 0; i < kStarCount; ++i) {
        const StarRecord& s = kStarCatalogue[i];
        long double ra = s.ra, dec = std::fabs(s.dec);
        EXPECT_GE(ra, 0);
        EXPECT_LT(ra, 24);
        EXPECT_LE(dec, 90);
        for (long double v : {ra, dec}) {
            long double f = (v - std::floor(v)) * 100;
            EXPECT_LT(std::floor(f), 60) << i + 1;                          // minutes
            EXPECT_LT((f - std::floor(f)) * 100, 60 + 1e-6) << i + 1;       // seconds
        }
        EXPECT_FALSE(std::string(kStarNames[i]).empty());
    }
    // Polaris: precession drives RA fast near the pole; the annual change must show it.
    EXPECT_GT(kStarCatalogue[52].raChange, 20);
}

TEST(GalaxyCatalogue, FilesReadBackAndMarkTheNotable) {
    GalaxyCatalogue c;
    LoadGalaxyCatalogue(c, ZORI_TEST_DATA_DIR);
    // M31 (entry 4), equinox 1950: 0h 40.0m, +41 deg 00'.
    EXPECT_EQ(c.names[3].substr(0, 11), "NGC 224 M31");
    EXPECT_NEAR(static_cast<double>(UnpackMinutes(c.entries[3].ra)), 0 + 40.0 / 60, 0.2 / 60);
    EXPECT_NEAR(static_cast<double>(UnpackMinutes(c.entries[3].dec)), 41 + 0.0 / 60, 1.0 / 60);
    EXPECT_GT(c.entries[3].mark, kGalaxyMarkThreshold);
    // The Small Magellanic Cloud lies in the south.
    EXPECT_LT(UnpackMinutes(c.entries[7].dec), -72);
    std::vector<bool> named;
    std::ifstream in(std::string(ZORI_TEST_SOURCE_DIR) + "/data/galaxies.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        named.push_back(f.size() > 2 && !f[2].empty());
    }
    ASSERT_EQ(named.size(), static_cast<std::size_t>(kGalaxyCount));
    int marked = 0;
    for (int i = 0; i < kGalaxyCount; ++i) {
        const GalaxyEntry& e = c.entries[i];
        EXPECT_GE(e.mark, 0);
        EXPECT_LE(e.mark, 1);
        if (e.mark > kGalaxyMarkThreshold) ++marked;
        // marked exactly when the catalogue gives a Messier number or a common name
        EXPECT_EQ(e.mark > kGalaxyMarkThreshold, named[i]) << c.names[i];
    }
    EXPECT_EQ(marked, 42);
    // NGC 2640 has a spuriously bright stored magnitude and no name: listed, not marked.
    bool found = false;
    for (int i = 0; i < kGalaxyCount; ++i)
        if (c.names[i] == "NGC 2640") {
            found = true;
            EXPECT_LE(c.entries[i].mark, kGalaxyMarkThreshold);
        }
    EXPECT_TRUE(found);
}

TEST(GalaxyCatalogue, ShortFileIsAnError) {
    std::string dir = ::testing::TempDir() + "zori_galaxies_short";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(ZORI_TEST_DATA_DIR) + "/galnames.dta", dir + "/galnames.dta",
                               std::filesystem::copy_options::overwrite_existing);
    WriteWholeFileAtomic(JoinPath(dir, "galaxy.dta"), Bytes(3950));
    GalaxyCatalogue c;
    EXPECT_THROW(LoadGalaxyCatalogue(c, dir), IoError);
    EXPECT_THROW(LoadGalaxyCatalogue(c, dir + "/missing"), IoError);
    std::filesystem::remove_all(dir);
}
