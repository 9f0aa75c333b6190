#include <gtest/gtest.h>

#include <map>
#include <set>

#include "aspects/orbs.h"
#include "aspects/settings.h"
#include "engine/cp1251.h"
#include "temp_folder.h"

using namespace zori;
using zori_test::TempFolder;

namespace {

constexpr char kSep = ',';  // the Russian locale's decimal separator

// A working folder with the standard files, loaded as at start-up with the grids filled.
struct Panel {
    TempFolder tmp{true};
    Settings s;
    ConfGrids g;
    Panel() { LoadAllSettings(tmp.dir(), s, &g, kSep); }
    OrbTables& t() { return s.tables; }
    std::string Cell(const TextGrid& grid, int col, int row) const { return grid.at(col, row); }
};

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

}  // namespace

TEST(ConfGrids, FilledAtStartUp) {
    Panel p;
    const ConfGrids& g = p.g;
    EXPECT_EQ(g.orbs0.at(0, 0), Cp("орбы"));
    EXPECT_EQ(g.orbs0.at(1, 0), Cp("сх."));
    EXPECT_EQ(g.orbs0.at(2, 0), Cp("расх."));
    EXPECT_EQ(g.orbs0.at(0, 10), " \x89");  // Sun: glyph 128 + 9
    EXPECT_EQ(g.orbs0.at(0, 18), Cp("Аsс"));
    EXPECT_EQ(g.tab.at(19, 0), Cp("МС"));
    EXPECT_EQ(g.orbs0.at(1, 10), "12");
    EXPECT_EQ(g.orbs0.at(2, 10), "10");
    EXPECT_EQ(g.orbs0.at(1, 11), "") << "the 705-year point is not in use";
    EXPECT_EQ(g.orbs0.at(1, 14), "5");
    EXPECT_EQ(g.orbs0.at(1, 15), "5");
    EXPECT_EQ(g.orbs0.at(2, 15), "5");
    // SGtab cell (i+1, j+1) = PairOrbs[i][j]: Moon-Sun applying, Sun-Venus separating.
    EXPECT_EQ(g.tab.at(9, 10), "12");
    EXPECT_EQ(g.tab.at(10, 7), FormatGridNumber(p.t().pairOrbs.v[9][6], kSep));
    EXPECT_EQ(g.tab.at(7, 10), "8,5");
    EXPECT_EQ(g.tab.at(11, 1), "") << "class 10 is not in use";
    EXPECT_EQ(g.tab.at(14, 10), "5") << "node orbs held at 5";
    EXPECT_EQ(g.asp.at(0, 0), Cp("асп:"));
    EXPECT_EQ(g.asp.at(0, 1), "  \xB2");  // glyph 178
    EXPECT_EQ(g.asp.at(1, 1), "8");
    EXPECT_EQ(g.asp.at(1, 2), "") << "30 degrees is not in use";
    EXPECT_EQ(g.minor[0].at(0, 3), "1/7");
    EXPECT_EQ(g.minor[0].at(1, 3), "51.43");
    EXPECT_EQ(g.minor[0].at(2, 3), "");
    EXPECT_EQ(g.minor[2].at(0, 13), "9/20");
    EXPECT_EQ(g.minor[2].at(0, 15), Cp("все"));
    EXPECT_EQ(g.minor[2].at(2, 15), " 1.5");
    EXPECT_EQ(g.lfonColour, p.s.backColour.colour);
}

TEST(ConfGrids, LeavingTheObjectOrbGridRecomputesEveryPairOrb) {
    Panel p;
    p.g.orbs0.at(1, 10) = "11.5";  // Sun applying, typed with a point
    p.g.orbs0.at(1, 9).clear();     // Moon: both cells cleared
    p.g.orbs0.at(2, 9) = "  ";
    LeaveObjectOrbGrid(p.g, p.t(), kSep);
    const auto& o = p.t().objectOrbs.cls;
    EXPECT_EQ(o[9].applying, 11.5);
    EXPECT_EQ(o[9].applyingOn, 1);
    EXPECT_EQ(o[8], (ClassOrbs{0, 0, 0, 0}));
    EXPECT_FALSE(o[8].visible());
    // Class 13 takes the 5 shown at start-up; the pair table is the rule's, without held fives.
    EXPECT_EQ(p.t().pairOrbs, ComputePairOrbs(p.t().objectOrbs));
    EXPECT_DOUBLE_EQ(p.t().pairOrbs.v[7][9], 8.5);
    EXPECT_DOUBLE_EQ(p.t().pairOrbs.v[3][9], 7.5);
    for (int k = 0; k < kClassCount; ++k) {
        EXPECT_EQ(p.t().pairOrbs.v[8][static_cast<std::size_t>(k)], 0) << k;
        EXPECT_EQ(p.t().pairOrbs.v[static_cast<std::size_t>(k)][8], 0) << k;
        EXPECT_EQ(p.g.tab.at(9, k + 1), "") << k;
        EXPECT_EQ(p.g.tab.at(k + 1, 9), "") << k;
    }
    EXPECT_EQ(p.g.tab.at(8, 10), "8,5");
}

TEST(ConfGrids, ConversionErrorKeepsWhatWasTaken) {
    Panel p;
    const OrbTables before = p.t();
    p.g.orbs0.at(1, 1) = "3";      // Pluto applying: taken
    p.g.orbs0.at(2, 6) = "7,x";    // Mars separating: not a number
    p.g.orbs0.at(1, 7) = "1";      // Venus: after the error, not taken
    EXPECT_THROW(LeaveObjectOrbGrid(p.g, p.t(), kSep), ConvertError);
    EXPECT_EQ(p.t().objectOrbs.cls[0].applying, 3);
    EXPECT_EQ(p.t().objectOrbs.cls[5].applying, before.objectOrbs.cls[5].applying);
    EXPECT_EQ(p.t().objectOrbs.cls[6], before.objectOrbs.cls[6]);
    EXPECT_EQ(p.t().pairOrbs, before.pairOrbs) << "not recomputed";

    // The pair grid converts its text as it is: a point is an error there.
    p.g.tab.at(1, 1) = "";
    p.g.tab.at(1, 2) = "6,5";
    p.g.tab.at(1, 3) = "6.5";
    EXPECT_THROW(LeavePairOrbGrid(p.g, p.t(), kSep), ConvertError);
    EXPECT_EQ(p.t().pairOrbs.v[0][0], 0);
    EXPECT_EQ(p.t().pairOrbs.v[0][1], 6.5);
    EXPECT_EQ(p.t().pairOrbs.v[0][2], before.pairOrbs.v[0][2]);
    EXPECT_EQ(p.t().pairOrbs.v[1][0], before.pairOrbs.v[1][0]);
    p.g.tab.at(1, 3) = "6,5";
    LeavePairOrbGrid(p.g, p.t(), kSep);
    EXPECT_EQ(p.t().pairOrbs.v[0][2], 6.5);
    EXPECT_EQ(p.t().pairOrbs.v[1][0], before.pairOrbs.v[1][0]);
}

TEST(ConfGrids, AspectOrbZeroOrEmptyTakesTheAspectOutOfUse) {
    Panel p;
    AspectTable& a = p.t().aspects;
    struct { int row; const char* text; Ext orb; bool used; } cases[] = {
        {1, "0", 0, false}, {2, "2,5", 2.5L, true}, {3, "", 0, false}, {4, " 7 ", 7, true}, {5, "-1", -1, false},
    };
    for (auto c : cases) p.g.asp.at(1, c.row) = c.text;
    LeaveAspectGrid(p.g, a, kSep);
    for (auto c : cases) {
        EXPECT_EQ(a.orb[static_cast<std::size_t>(c.row - 1)], c.orb) << c.row;
        EXPECT_EQ(a.used(c.row - 1), c.used) << c.row;
    }
    p.g.minor[1].at(2, 1) = "1";
    p.g.minor[1].at(2, 22) = "0";
    LeaveMinorGrid(p.g, 1, a, kSep);
    EXPECT_TRUE(a.used(30));
    EXPECT_FALSE(a.used(51));
    EXPECT_FALSE(a.used(31));
}

TEST(ConfGrids, AspectGridKeys) {
    Panel p;
    AspectTable& a = p.t().aspects;
    const AspectTable& std0 = p.t().aspectsStd;
    AspectGridKey(p.g, GridKey::Delete, 0, a, std0, kSep);
    for (int k = 0; k < 7; ++k) {
        EXPECT_FALSE(a.used(k)) << k;
        EXPECT_EQ(p.g.asp.at(1, k + 1), "") << k;
    }
    p.g.asp.at(0, 0) = "typed over";
    AspectGridKey(p.g, GridKey::Insert, 0, a, std0, kSep);
    EXPECT_EQ(p.g.asp.at(0, 0), Cp("асп:"));
    for (int k = 0; k < 7; ++k) {
        bool on = k != 1 && k != 5;
        EXPECT_EQ(a.used(k), on) << k;
        EXPECT_EQ(p.g.asp.at(1, k + 1), on ? FormatGridNumber(std0.orb[static_cast<std::size_t>(k)], kSep) : "") << k;
    }
    a.orb[1] = 99;
    AspectGridKey(p.g, GridKey::Insert, 2, a, std0, kSep);
    EXPECT_TRUE(a.used(1));
    EXPECT_EQ(a.orb[1], std0.orb[1]);
    EXPECT_EQ(p.g.asp.at(1, 2), "2");
    AspectGridKey(p.g, GridKey::Delete, 4, a, std0, kSep);
    EXPECT_FALSE(a.used(3));
    EXPECT_EQ(p.g.asp.at(1, 4), "");
}

TEST(ConfGrids, ObjectOrbGridKeys) {
    Panel p;
    TextGrid& g = p.g.orbs0;
    const ObjectOrbs& std0 = p.t().objectOrbsStd;
    ObjectOrbGridKey(p.g, GridKey::Delete, 0, 10, std0, kSep);
    EXPECT_EQ(g.at(1, 10), "");
    EXPECT_EQ(g.at(2, 10), "");
    g.at(0, 5) = "x";
    ObjectOrbGridKey(p.g, GridKey::Insert, 0, 5, std0, kSep);
    EXPECT_EQ(g.at(0, 5), ClassLabel(4));
    EXPECT_EQ(g.at(1, 5), "7");  // Jupiter's standard applying orb
    EXPECT_EQ(g.at(2, 5), "6");  // and its separating one
    ObjectOrbGridKey(p.g, GridKey::Insert, 0, 11, std0, kSep);
    EXPECT_EQ(g.at(1, 11), "2") << "Insert brings in a class the standard leaves out";
    // Column headers.
    ObjectOrbGridKey(p.g, GridKey::Delete, 2, 0, std0, kSep);
    EXPECT_EQ(g.at(2, 0), Cp("расх."));
    for (int r = 1; r <= kClassCount; ++r) EXPECT_EQ(g.at(2, r), "") << r;
    EXPECT_EQ(g.at(1, 5), "7") << "the other column stays";
    g.at(1, 1) = "1";
    ObjectOrbGridKey(p.g, GridKey::Insert, 1, 0, std0, kSep);
    for (int r = 1; r <= kClassCount; ++r) {
        const auto& s = std0.cls[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(g.at(1, r), s.applyingOn ? FormatGridNumber(s.applying, kSep) : "") << r;
        EXPECT_EQ(g.at(2, r), "") << r;
    }
    // The keys edit texts only; leaving the grid takes them: the Sun row is empty now.
    EXPECT_EQ(p.t().objectOrbs, std0);
    ObjectOrbGridKey(p.g, GridKey::Delete, 0, 10, std0, kSep);
    LeaveObjectOrbGrid(p.g, p.t(), kSep);
    EXPECT_FALSE(p.t().objectOrbs.cls[9].visible());
    EXPECT_EQ(p.t().objectOrbs.cls[4], (ClassOrbs{7, 0, 1, 0}));
    EXPECT_FALSE(p.t().objectOrbs.cls[10].visible()) << "column 1 was refilled under the standard bytes";
}

TEST(ConfGrids, MinorGridKeys) {
    Panel p;
    AspectTable& a = p.t().aspects;
    const AspectTable& std0 = p.t().aspectsStd;
    const MinorNames& names = p.t().minorNames;
    MinorGridKey(p.g, 0, GridKey::Insert, 0, a, std0, names, kSep);
    for (int k = 7; k < kAspectCount; ++k) EXPECT_TRUE(a.used(k)) << k;
    EXPECT_EQ(p.g.minor[2].at(2, 13), "1,5");
    MinorGridKey(p.g, 1, GridKey::Delete, 0, a, std0, names, kSep);
    for (int k = 7; k < kAspectCount; ++k) EXPECT_EQ(a.used(k), k < 30 || k > 51) << k;
    EXPECT_EQ(p.g.minor[1].at(2, 1), "");
    EXPECT_EQ(p.g.minor[0].at(2, 1), "1,5");
    MinorGridKey(p.g, 2, GridKey::Delete, 0, a, std0, names, kSep);
    EXPECT_FALSE(a.used(52));
    EXPECT_TRUE(a.used(29));
    MinorGridKey(p.g, 2, GridKey::Insert, 3, a, std0, names, kSep);
    EXPECT_TRUE(a.used(54));
    EXPECT_EQ(p.g.minor[2].at(2, 3), "1,5");
    // Delete on a row clears its orb cell and writes its name again; the table follows on leaving.
    p.g.minor[0].at(0, 3) = "typed";
    MinorGridKey(p.g, 0, GridKey::Delete, 3, a, std0, names, kSep);
    EXPECT_EQ(p.g.minor[0].at(0, 3), "1/7");
    EXPECT_EQ(p.g.minor[0].at(2, 3), "");
    EXPECT_TRUE(a.used(9));
    LeaveMinorGrid(p.g, 0, a, kSep);
    EXPECT_FALSE(a.used(9));
    EXPECT_TRUE(a.used(10));
    MinorGridKey(p.g, 0, GridKey::Delete, 0, a, std0, names, kSep);
    for (int k = 7; k < kAspectCount; ++k) EXPECT_FALSE(a.used(k)) << k;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(a.used(k), std0.used(k)) << "main aspects untouched";
}

TEST(ConfPage, SaveWritesThePageFilesOnly) {
    for (ConfPage page : {ConfPage::Orbs, ConfPage::Aspects}) {
        Panel p;
        std::map<std::string, Bytes> before;
        for (const char* f : zori_test::kSettingsFiles) before[f] = ReadWholeFile(p.tmp / f);
        p.t().objectOrbs.cls[9].applying = 11;
        p.t().pairOrbs.v[8][9] = 11;
        p.t().aspects.orb[3] = 7;
        p.g.lfonColour = 0x00123456;
        SaveConfPage(p.tmp.dir(), p.s, p.g, page);
        std::set<std::string> expected = page == ConfPage::Orbs ? std::set<std::string>{"ps.dta", "sg.dta"}
                                                                : std::set<std::string>{"ps.dta", "fon.dta", "asp.dta"};
        for (const char* f : zori_test::kSettingsFiles)
            EXPECT_EQ(ReadWholeFile(p.tmp / f) != before[f], expected.count(f) == 1) << f;
        EXPECT_EQ(LoadObjectOrbs(p.tmp / "ps.dta"), p.t().objectOrbs);
        if (page == ConfPage::Orbs) {
            EXPECT_EQ(LoadPairOrbs(p.tmp / "sg.dta"), p.t().pairOrbs);
        }
        if (page == ConfPage::Aspects) {
            EXPECT_EQ(LoadAspectTable(p.tmp / "asp.dta"), p.t().aspects);
            EXPECT_EQ(LoadBackColour(p.tmp / "fon.dta").colour, 0x00123456);
        }
        EXPECT_FALSE(zori_test::fs::exists(p.tmp / "ps.dta.tmp"));
    }
}

TEST(ConfPage, StandardOnTheOrbPageReachesPairOrbsWhenTheTableIsLeft) {
    Panel p;
    p.g.orbs0.at(1, 10) = "3";
    LeaveObjectOrbGrid(p.g, p.t(), kSep);
    const PairOrbs edited = p.t().pairOrbs;
    StandardConfPage(p.tmp.dir(), p.s, p.g, ConfPage::Orbs, kSep);
    EXPECT_EQ(p.t().objectOrbs, p.t().objectOrbsStd);
    EXPECT_EQ(p.g.orbs0.at(1, 10), "12");
    EXPECT_EQ(p.g.orbs0.at(2, 10), "10");
    EXPECT_EQ(p.g.orbs0.at(1, 14), "5");
    EXPECT_EQ(p.t().pairOrbs, edited);
    LeavePairOrbGrid(p.g, p.t(), kSep);
    EXPECT_EQ(p.t().pairOrbs, p.t().pairOrbsStd);
    EXPECT_EQ(ReadWholeFile(p.tmp / "ps.dta"), ReadWholeFile(p.tmp / "ps0.dta")) << "nothing written";
}

TEST(ConfPage, StandardOnTheAspectPageWritesAspDta) {
    Panel p;
    AspectGridKey(p.g, GridKey::Delete, 0, p.t().aspects, p.t().aspectsStd, kSep);
    WriteAspectTable(p.tmp / "asp.dta", p.t().aspects);
    StandardConfPage(p.tmp.dir(), p.s, p.g, ConfPage::Aspects, kSep);
    EXPECT_EQ(p.t().aspects, p.t().aspectsStd);
    EXPECT_EQ(LoadAspectTable(p.tmp / "asp.dta"), p.t().aspectsStd);
    EXPECT_EQ(p.g.asp.at(1, 1), "8");
}

TEST(ConfPage, RestoreRereadsTheSavedFiles) {
    Panel p;
    const Settings loaded = p.s;
    const ConfGrids grids = p.g;
    p.g.orbs0.at(1, 10) = "3";
    LeaveObjectOrbGrid(p.g, p.t(), kSep);
    AspectGridKey(p.g, GridKey::Delete, 0, p.t().aspects, p.t().aspectsStd, kSep);
    RestoreConfPage(p.tmp.dir(), p.s, p.g, ConfPage::Orbs, kSep);
    EXPECT_EQ(p.t().objectOrbs, loaded.tables.objectOrbs);
    EXPECT_EQ(p.t().pairOrbs, loaded.tables.pairOrbs) << "node and apogee orbs held at 5 again";
    EXPECT_EQ(p.g.orbs0, grids.orbs0);
    EXPECT_EQ(p.g.tab, grids.tab);
    EXPECT_NE(p.t().aspects, loaded.tables.aspects);
    RestoreConfPage(p.tmp.dir(), p.s, p.g, ConfPage::Aspects, kSep);
    EXPECT_EQ(p.s, loaded);
    EXPECT_EQ(p.g, grids);
    // A failing file changes nothing.
    p.t().objectOrbs.cls[0].applying = 1;
    RemoveFile(p.tmp / "sg.dta");
    const Settings edited = p.s;
    EXPECT_THROW(RestoreConfPage(p.tmp.dir(), p.s, p.g, ConfPage::Orbs, kSep), IoError);
    EXPECT_EQ(p.s, edited);
}

TEST(ConfPage, ColoursAndExit) {
    Panel p;
    p.g.colourTarget = 3;
    SelectColour(p.g, p.t().aspects, 0x00112233);
    EXPECT_EQ(p.t().aspects.colour[3], 0x00112233);
    p.g.colourTarget = 255;
    SelectColour(p.g, p.t().aspects, 0x00445566);
    EXPECT_EQ(p.g.lfonColour, 0x00445566);
    EXPECT_NE(p.s.backColour.colour, 0x00445566) << "the background changes when the panel closes";
    TakeBackColour(p.s, p.g);
    EXPECT_EQ(p.s.backColour.colour, 0x00445566);

    p.s.conf.DetectorMode = 1;
    p.s.conf.HoraryMode = 1;
    p.s.conf.CentreY = 301;
    StoreConfOnExit(p.tmp.dir(), p.s, true);
    ConfRecord c = LoadConfRecord(p.tmp / "conf.rec");
    EXPECT_EQ(c, p.s.conf);
    EXPECT_EQ(c.DetectorMode, 0);
    EXPECT_EQ(c.HoraryMode, 0);
    EXPECT_EQ(c.NatalSelected, 0);
    EXPECT_EQ(c.CentreY, 301);
}
