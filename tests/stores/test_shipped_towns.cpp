// The town file that ships with the program, as the build generated it.
#include <cmath>
#include <set>

#include "engine/cp1251.h"
#include "fixture.h"
#include "stores/TownFile.h"

namespace zori::test {
namespace {

const std::string kData = ZORI_TEST_DATA_DIR;

TEST(ShippedTowns, EveryTownHasAUniqueUsableNameAndSoundCoordinates) {
    std::vector<TownRecord> towns = ReadTowns(kData);
    EXPECT_EQ(towns.size(), 6226u);
    std::set<std::string> names;
    for (const TownRecord& t : towns) {
        EXPECT_FALSE(t.name.empty());
        EXPECT_LE(t.name.size(), 30u) << Cp1251ToUtf8(t.name);  // fits a chart's place field
        EXPECT_EQ(Trim(t.name), t.name);
        EXPECT_EQ(UpperCp1251(t.name), t.name) << Cp1251ToUtf8(t.name);
        EXPECT_EQ(t.name.find('?'), std::string::npos) << Cp1251ToUtf8(t.name);
        EXPECT_TRUE(names.insert(t.name).second) << "twice: " << Cp1251ToUtf8(t.name);
        EXPECT_LE(std::fabs(static_cast<double>(t.latitude)), 90.0);
        EXPECT_LE(std::fabs(static_cast<double>(t.longitude)), 180.0);
    }
}

TEST(ShippedTowns, KnownTownsWithTheSignsTheChartExpects) {
    struct Case {
        const char* name;
        long double lon, lat;  // east and north positive
    } cases[] = {
        {"МОСКВА", 37.61556L, 55.75222L},
        {"САНКТ-ПЕТЕРБУРГ", 30.31413L, 59.93863L},
        {"НОВОСИБИРСК", 82.9344L, 55.0411L},
        {"БУЭНОС-АЙРЕС", -58.37723L, -34.61315L},
        {"НЬЮ-ЙОРК", -74.00597L, 40.71427L},
    };
    for (const Case& c : cases) {
        TownLookup t = FindTown(kData, W(c.name));
        ASSERT_TRUE(t.found) << c.name;
        EXPECT_NEAR(static_cast<double>(t.longitude), static_cast<double>(c.lon), 0.02) << c.name;
        EXPECT_NEAR(static_cast<double>(t.latitude), static_cast<double>(c.lat), 0.02) << c.name;
    }
    // The default chart's town: exactly the table's figures, and the most populous of its name.
    EXPECT_EQ(kShippedDefaultTown, W("МОСКВА"));
    TownLookup m = FindTown(kData, kShippedDefaultTown);
    EXPECT_EQ(m.longitude, 37.61556L);
    EXPECT_EQ(m.latitude, 55.75222L);
    // Names shared by several towns: the plain one and the others told apart.
    EXPECT_TRUE(FindTown(kData, W("ЛОНДОН")).found);
    EXPECT_GT(FindTown(kData, W("ЛОНДОН")).latitude, 51.0L);  // the British one keeps the plain name
    EXPECT_TRUE(FindTown(kData, W("ЛОНДОН (КАНАДА)")).found);
}

TEST(ShippedTowns, TheCommittedTimeZoneTableMatchesTheGeneratedOne) {
    Bytes committed = ReadWholeFile(std::string(ZORI_TEST_SOURCE_DIR) + "/data/towns_tz.tsv");
    Bytes generated = ReadWholeFile(kData + "/towns_tz.tsv");
    EXPECT_TRUE(committed == generated) << "run the build and copy build/.../data/towns_tz.tsv to data/";
    std::vector<std::string> lines = ReadTextLines(kData + "/towns_tz.tsv");
    ASSERT_EQ(lines.size(), 6227u);
    EXPECT_EQ(lines[0], "name\tgeonameid\tcountry\ttimezone\tname_source");
    std::vector<TownRecord> towns = ReadTowns(kData);
    for (std::size_t i = 0; i < towns.size(); ++i)
        ASSERT_EQ(lines[i + 1].substr(0, lines[i + 1].find('\t')), Cp1251ToUtf8(towns[i].name)) << i;
}

}  // namespace
}  // namespace zori::test
