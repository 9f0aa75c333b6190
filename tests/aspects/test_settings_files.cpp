#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <functional>
#include <limits>
#include <random>

#include "aspects/ConfRecord.h"
#include "aspects/orbs.h"
#include "aspects/settings.h"
#include "engine/cp1251.h"
#include "temp_folder.h"

using namespace zori;
using zori_test::TempFolder;

namespace {

std::string Std(const std::string& name) { return JoinPath(ZORI_TEST_DATA_DIR, name); }

// Loads a file with its loader and writes it back with its writer.
struct FileKind {
    const char* name;
    std::size_t size;
    std::function<void(const std::string& from, const std::string& to)> copy;
};

template <class Load, class Write>
std::function<void(const std::string&, const std::string&)> Through(Load load, Write write) {
    return [=](const std::string& from, const std::string& to) { write(to, load(from)); };
}

const std::vector<FileKind>& Kinds() {
    static const std::vector<FileKind> kinds = {
        {"ps0.dta", 378, Through(LoadObjectOrbs, WriteObjectOrbs)},
        {"ps.dta", 378, Through(LoadObjectOrbs, WriteObjectOrbs)},
        {"sg0.dta", 3528, Through(LoadPairOrbs, WritePairOrbs)},
        {"sg.dta", 3528, Through(LoadPairOrbs, WritePairOrbs)},
        {"asp0.dta", 1170, Through(LoadAspectTable, WriteAspectTable)},
        {"asp.dta", 1170, Through(LoadAspectTable, WriteAspectTable)},
        {"asp1.dta", 1170, Through(LoadAspectTable, WriteAspectTable)},
        {"aspp.dta", 1170, Through(LoadAspectTable, WriteAspectTable)},
        {"aspects.dta", 650, Through(LoadAspectAngles, WriteAspectAngles)},
        {"minor.ttt", 2277, Through(LoadMinorNames, WriteMinorNames)},
        {"fon.dta", 4, Through(LoadBackColour, WriteBackColour)},
        {"conf.rec", 260, Through(LoadConfRecord, WriteConfRecord)},
    };
    return kinds;
}

Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

std::string RandomText(std::mt19937& rng, std::size_t maxLen) {
    std::string s(rng() % (maxLen + 1), ' ');
    for (char& c : s) c = static_cast<char>(1 + rng() % 255);
    return s;
}

// Values that exercise the 80-bit encoding: signs, zeros, subnormals, extremes, irrationals.
Ext RandomExt(std::mt19937& rng, int k) {
    switch (k % 6) {
        case 0: return -0.0L;
        case 1: return std::numeric_limits<long double>::denorm_min() * (rng() % 1000);
        case 2: return std::numeric_limits<long double>::max() / (1 + rng() % 7);
        case 3: return 360.0L / (1 + rng() % 97);
        case 4: return -std::ldexp(static_cast<long double>(rng()), -static_cast<int>(rng() % 200));
        default: return std::numeric_limits<long double>::infinity();
    }
}

}  // namespace

TEST(SettingsFiles, StandardFilesRoundTripByteExactly) {
    TempFolder tmp;
    for (const auto& k : Kinds()) {
        Bytes original = ReadWholeFile(Std(k.name));
        ASSERT_EQ(original.size(), k.size) << k.name;
        k.copy(Std(k.name), tmp / k.name);
        EXPECT_EQ(ReadWholeFile(tmp / k.name), original) << k.name;
    }
    EXPECT_EQ(LoadHouseSystem(Std("hsystem.dta")), 1);
    WriteHouseSystem(tmp / "hsystem.dta", LoadHouseSystem(Std("hsystem.dta")));
    EXPECT_EQ(ReadWholeFile(tmp / "hsystem.dta"), ReadWholeFile(Std("hsystem.dta")));
}

TEST(SettingsFiles, SyntheticFilesRoundTripByteExactly) {
    std::mt19937 rng(20261213);
    TempFolder tmp;
    for (int round = 0; round < 20; ++round) {
        // Doubles, bytes and words: any bit pattern is a valid file.
        for (const char* name : {"ps.dta", "sg.dta", "fon.dta"}) {
            const auto& k = *std::find_if(Kinds().begin(), Kinds().end(),
                                          [&](const FileKind& f) { return std::string(f.name) == name; });
            Bytes b = RandomBytes(rng, k.size);
            WriteWholeFileAtomic(tmp / "in", b);
            k.copy(tmp / "in", tmp / "out");
            EXPECT_EQ(ReadWholeFile(tmp / "out"), b) << name << " round " << round;
        }
        // Extended values, texts and the town are built as values and must survive load and write.
        AspectTable t;
        AspectAngles a;
        for (int i = 0; i < kAspectCount; ++i) {
            t.orb[static_cast<std::size_t>(i)] = RandomExt(rng, i + round);
            t.inUse[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng());
            t.colour[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng());
            a.angle[static_cast<std::size_t>(i)] = RandomExt(rng, i + round + 3);
        }
        MinorNames m;
        for (auto& s : m.text) s = RandomText(rng, kMinorNameCapacity);
        ConfRecord c = DecodeConfRecord(RandomBytes(rng, kConfWordCount * 4 + 32));
        c.DefaultTown = RandomText(rng, kDefaultTownCapacity);

        WriteAspectTable(tmp / "asp.dta", t);
        WriteAspectAngles(tmp / "aspects.dta", a);
        WriteMinorNames(tmp / "minor.ttt", m);
        WriteConfRecord(tmp / "conf.rec", c);
        EXPECT_EQ(EncodeAspectTable(LoadAspectTable(tmp / "asp.dta")), ReadWholeFile(tmp / "asp.dta"));
        EXPECT_EQ(EncodeAspectAngles(LoadAspectAngles(tmp / "aspects.dta")), ReadWholeFile(tmp / "aspects.dta"));
        EXPECT_EQ(LoadMinorNames(tmp / "minor.ttt"), m);
        EXPECT_EQ(LoadConfRecord(tmp / "conf.rec"), c);
        EXPECT_EQ(EncodeConfRecord(LoadConfRecord(tmp / "conf.rec")), ReadWholeFile(tmp / "conf.rec"));
    }
}

TEST(SettingsFiles, ByteLayoutOfTheRecords) {
    ObjectOrbs o;
    o.cls[20] = {1.5, 2.5, 1, 0};
    Bytes b = EncodeObjectOrbs(o);
    ASSERT_EQ(b.size(), 378u);
    EXPECT_EQ(RecordReader(b.data() + 16 * 20, 16).f64(), 1.5);
    EXPECT_EQ(RecordReader(b.data() + 16 * 20 + 8, 8).f64(), 2.5);
    EXPECT_EQ(b[336 + 40], 1);
    EXPECT_EQ(b[336 + 41], 0);

    PairOrbs p;
    p.v[3][17] = 7.5;
    b = EncodePairOrbs(p);
    ASSERT_EQ(b.size(), 3528u);
    EXPECT_EQ(RecordReader(b.data() + 8 * (21 * 3 + 17), 8).f64(), 7.5);

    AspectTable t;
    t.orb[64] = 1.5;
    t.inUse[64] = 1;
    t.colour[64] = 0x00FF00FF;
    b = EncodeAspectTable(t);
    ASSERT_EQ(b.size(), 1170u);
    EXPECT_EQ(RecordReader(b.data() + 640, 10).ext(), 1.5L);
    EXPECT_EQ(RecordReader(b.data() + 650 + 256, 4).i32(), 1);
    EXPECT_EQ(RecordReader(b.data() + 910 + 256, 4).i32(), 0x00FF00FF);

    MinorNames m;
    m.text[68] = "9/20=162\xB0";
    b = EncodeMinorNames(m);
    ASSERT_EQ(b.size(), 2277u);
    EXPECT_EQ(b[33 * 68], 9);
    EXPECT_EQ(b[33 * 68 + 9], 0xB0);
}

TEST(ConfRecordLayout, NamedWordsSitAtTheirOffsets) {
    ConfRecord c;
    for (std::size_t off = 0; off < kDefaultTownOffset; off += 4) c.At(off) = static_cast<std::int32_t>(1000 + off);
    c.DefaultTown = Utf8ToCp1251("МОСКВА");
    Bytes b = EncodeConfRecord(c);
    ASSERT_EQ(b.size(), 260u);
    for (std::size_t off = 0; off < kDefaultTownOffset; off += 4)
        EXPECT_EQ(RecordReader(b.data() + off, 4).i32(), static_cast<std::int32_t>(1000 + off)) << off;
    struct { std::int32_t ConfRecord::*field; std::size_t offset; const char* name; } named[] = {
        {&ConfRecord::CentreXBase, 0, "CentreXBase"},   {&ConfRecord::BusyFlag, 12, "BusyFlag"},
        {&ConfRecord::Rotation, 24, "Rotation"},         {&ConfRecord::UnsavedFlag, 44, "UnsavedFlag"},
        {&ConfRecord::ApplyingOn, 52, "ApplyingOn"},     {&ConfRecord::SeparatingOn, 56, "SeparatingOn"},
        {&ConfRecord::KeepAsNatal, 60, "KeepAsNatal"},   {&ConfRecord::CurrentEntry, 64, "CurrentEntry"},
        {&ConfRecord::SecondInnerBand, 84, "SecondInnerBand"},
        {&ConfRecord::SecondChartCount, 88, "SecondChartCount"},
        {&ConfRecord::DetectorMode, 104, "DetectorMode"}, {&ConfRecord::HoraryMode, 108, "HoraryMode"},
        {&ConfRecord::SecondChartOn, 124, "SecondChartOn"}, {&ConfRecord::StarMarksOn, 136, "StarMarksOn"},
        {&ConfRecord::GalaxyMarksOn, 140, "GalaxyMarksOn"}, {&ConfRecord::GlyphWidth, 160, "GlyphWidth"},
        {&ConfRecord::SlotDY, 180, "SlotDY"},             {&ConfRecord::LegendX, 196, "LegendX"},
        {&ConfRecord::Radius1, 200, "Radius1"},           {&ConfRecord::Radius5, 216, "Radius5"},
        {&ConfRecord::NatalSelected, 224, "NatalSelected"},
    };
    for (auto n : named) {
        EXPECT_EQ(c.*n.field, static_cast<std::int32_t>(1000 + n.offset)) << n.name;
        EXPECT_STREQ(ConfWordName(n.offset), n.name);
        EXPECT_EQ(ConfWordOffset(n.name), static_cast<int>(n.offset));
    }
    EXPECT_EQ(b[228], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[229]), 6), "\xCC\xCE\xD1\xCA\xC2\xC0");
    EXPECT_EQ(b[259], 0);
    EXPECT_THROW(c.At(226), std::out_of_range);
    EXPECT_THROW(c.At(228), std::out_of_range);
}

TEST(ConfRecordLayout, ExitResetsTheModeWordsOnly) {
    ConfRecord c = DecodeConfRecord(Bytes(260, 0x7F));
    const ConfRecord before = c;
    ResetModeWordsForExit(c, true);
    struct { std::size_t offset; std::int32_t value; } reset[] = {
        {0x0C, 1}, {0x18, 1}, {0x1C, 0}, {0x20, 0}, {0x24, 0}, {0x28, 0}, {0x30, 0}, {0x44, 0}, {0x50, 0},
        {0x5C, 0}, {0x60, 0}, {0x2C, 0}, {0x3C, 1}, {0x48, 0}, {0x4C, 0}, {0x54, 0}, {0x58, 0}, {0x64, 1},
        {0x68, 0}, {0x6C, 0}, {0x70, 0}, {0x74, 0}, {0x7C, 0}, {0xE0, 0},
    };
    std::set<std::size_t> touched;
    for (auto r : reset) {
        EXPECT_EQ(c.At(r.offset), r.value) << std::hex << r.offset;
        touched.insert(r.offset);
    }
    for (std::size_t off = 0; off < kDefaultTownOffset; off += 4)
        if (!touched.count(off)) {
            EXPECT_EQ(c.At(off), before.At(off)) << off;
        }
    EXPECT_EQ(c.DefaultTown, before.DefaultTown);
    ResetModeWordsForExit(c, false);
    EXPECT_EQ(c.NatalSelected, 1);
}

TEST(SettingsFiles, MissingOrShortFileNamesItAndLeavesTheTableAlone) {
    for (const char* victim : zori_test::kSettingsFiles) {
        TempFolder tmp(true);
        std::string path = tmp / victim;
        Settings s;
        s.houseSystem = 3;
        s.tables.objectOrbs.cls[0].applying = -1;
        s.tables.pairOrbs.v[0][0] = -1;
        s.tables.aspects.orb[0] = -1;
        s.tables.minorNames.text[0] = "sentinel";
        s.conf.CentreY = -1;
        s.backColour.colour = -1;
        const Settings sentinel = s;
        for (bool shortFile : {false, true}) {
            if (shortFile) {
                Bytes b = ReadWholeFile(Std(victim));
                b.pop_back();
                if (std::string(victim) == "hsystem.dta") b.clear();
                WriteWholeFileAtomic(path, b);
            } else {
                RemoveFile(path);
            }
            Settings t = sentinel;
            try {
                LoadAllSettings(tmp.dir(), t, nullptr, ',');
                ADD_FAILURE() << victim << " short=" << shortFile << " loaded";
            } catch (const IoError& e) {
                EXPECT_EQ(e.file(), path) << e.what();
            }
            // The failing file's table keeps its old value.
            std::string v = victim;
            if (v == "ps.dta") {
                EXPECT_EQ(t.tables.objectOrbs, sentinel.tables.objectOrbs);
            }
            if (v == "sg.dta") {
                EXPECT_EQ(t.tables.pairOrbs, sentinel.tables.pairOrbs);
            }
            if (v == "asp.dta") {
                EXPECT_EQ(t.tables.aspects, sentinel.tables.aspects);
            }
            if (v == "minor.ttt") {
                EXPECT_EQ(t.tables.minorNames, sentinel.tables.minorNames);
            }
            if (v == "conf.rec") {
                EXPECT_EQ(t.conf, sentinel.conf);
            }
            if (v == "fon.dta") {
                EXPECT_EQ(t.backColour, sentinel.backColour);
            }
            if (v == "hsystem.dta") {
                EXPECT_EQ(t.houseSystem, 3);
                EXPECT_NE(t.tables.minorNames, sentinel.tables.minorNames) << "files before it were loaded";
            }
        }
    }
}

TEST(SettingsFiles, HouseSystemText) {
    TempFolder tmp;
    struct { const char* text; int value; } ok[] = {{"1\r\n", 1}, {"0", 0}, {" 3 \n", 3}, {"\r\n2\r\n", 2}};
    for (auto c : ok) {
        WriteWholeFileAtomic(tmp / "hsystem.dta", Bytes(c.text, c.text + std::strlen(c.text)));
        EXPECT_EQ(LoadHouseSystem(tmp / "hsystem.dta"), c.value) << c.text;
    }
    for (const char* bad : {"4", "-1", "", "\r\n"}) {
        WriteWholeFileAtomic(tmp / "hsystem.dta", Bytes(bad, bad + std::strlen(bad)));
        EXPECT_THROW(LoadHouseSystem(tmp / "hsystem.dta"), IoError) << bad;
    }
    WriteWholeFileAtomic(tmp / "hsystem.dta", Bytes{'P', 'l'});
    EXPECT_THROW(LoadHouseSystem(tmp / "hsystem.dta"), ConvertError);
}

TEST(SettingsFiles, WriteIntoMissingFolderNamesTheFile) {
    TempFolder tmp;
    try {
        WriteAspectTable(tmp / "no/asp.dta", AspectTable{});
        ADD_FAILURE();
    } catch (const IoError& e) {
        // The file layer names the file or its temporary twin ("asp.dta.tmp").
        EXPECT_EQ(e.file().rfind(tmp / "no/asp.dta", 0), 0u) << e.file();
    }
}

TEST(StandardSettings, LoadInOrderWithNodeAndApogeeOrbsHeldAtFive) {
    Settings s;
    LoadAllSettings(ZORI_TEST_DATA_DIR, s, nullptr, ',');
    const OrbTables& t = s.tables;
    EXPECT_EQ(t.objectOrbs, t.objectOrbsStd);
    EXPECT_EQ(t.pairOrbsStd, ComputePairOrbs(t.objectOrbsStd));
    PairOrbs forced = t.pairOrbsStd;
    ForceNodeApogeeOrbs(forced);
    EXPECT_EQ(t.pairOrbs, forced);
    EXPECT_EQ(LoadPairOrbs(Std("sg.dta")), t.pairOrbsStd) << "the file itself keeps its values";
    EXPECT_EQ(t.aspects, t.aspectsStd);
    EXPECT_EQ(t.aspects1, t.aspectsStd);
    EXPECT_EQ(t.calendar, t.aspectsStd);
    EXPECT_EQ(s.houseSystem, 1);
}

TEST(StandardSettings, OrbsFollowTheWeightOfTheObjects) {
    Settings s;
    LoadAllSettings(ZORI_TEST_DATA_DIR, s, nullptr, ',');
    const auto& c = s.tables.objectOrbsStd.cls;
    auto app = [&](int k) { return c[static_cast<std::size_t>(k)].applying; };
    auto sep = [&](int k) { return c[static_cast<std::size_t>(k)].separating; };
    for (int k = 0; k < kClassCount; ++k) EXPECT_LE(sep(k), app(k)) << k;
    const int luminaries[] = {8, 9}, personal[] = {5, 6, 7}, social[] = {3, 4}, outer[] = {0, 1, 2};
    const int points[] = {13, 14, 15, 16, 17, 18, 19};
    for (int l : luminaries)
        for (int p : personal) EXPECT_GT(app(l), app(p));
    for (int p : personal)
        for (int q : social) EXPECT_GT(app(p), app(q));
    for (int p : social)
        for (int q : outer) EXPECT_GT(app(p), app(q));
    for (int p : personal)
        for (int q : points) EXPECT_GT(app(p), app(q));
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19}) {
        EXPECT_TRUE(c[static_cast<std::size_t>(k)].applyingOn) << k;
        EXPECT_TRUE(c[static_cast<std::size_t>(k)].separatingOn) << k;
    }
    EXPECT_FALSE(c[12].visible());
    EXPECT_FALSE(c[20].visible());
    // Sun-Moon the widest pair; a luminary with a personal planet the personal orb plus 0.5.
    EXPECT_DOUBLE_EQ(s.tables.pairOrbsStd.v[8][9], 12);
    EXPECT_DOUBLE_EQ(s.tables.pairOrbsStd.v[6][9], 8.5);
}

TEST(StandardSettings, AspectAnglesNamesAndUse) {
    Settings s;
    LoadAllSettings(ZORI_TEST_DATA_DIR, s, nullptr, ',');
    const auto& a = s.tables.angles.angle;
    const auto& t = s.tables.aspectsStd;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], 30.0L * i) << i;
    for (int i : {0, 2, 3, 4, 6}) EXPECT_TRUE(t.used(i)) << i;
    for (int i : {1, 5}) EXPECT_FALSE(t.used(i)) << i;
    // Favourable lines (30, 60, 120) differ in colour from tense ones (90, 150, 180).
    for (int f : {1, 2, 4})
        for (int x : {3, 5, 6}) EXPECT_NE(t.colour[static_cast<std::size_t>(f)], t.colour[static_cast<std::size_t>(x)]);
    std::set<long double> seen;
    for (int i = 0; i < kAspectCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_GT(t.orb[k], 0) << i;
        EXPECT_TRUE(seen.insert(a[k]).second) << "angle repeated at " << i;
        EXPECT_GE(a[k], 0);
        EXPECT_LE(a[k], 180);
        if (i < 7) continue;
        EXPECT_FALSE(t.used(i)) << i;
        const std::string& text = s.tables.minorNames.text[static_cast<std::size_t>(MinorNameIndex(i))];
        std::string frac = MinorFraction(text);
        auto slash = frac.find('/');
        ASSERT_NE(slash, std::string::npos) << text;
        long double k1 = std::stold(frac.substr(0, slash)), n = std::stold(frac.substr(slash + 1));
        EXPECT_NEAR(static_cast<double>(a[k]), static_cast<double>(360 * k1 / n), 1e-12) << text;
        EXPECT_NEAR(std::stod(MinorAngle(text)), static_cast<double>(a[k]), 0.005) << text;
        EXPECT_EQ(static_cast<unsigned char>(text.back()), 0xB0) << text;
    }
    EXPECT_EQ(MinorFraction(s.tables.minorNames.text[2]), "1/7");
    EXPECT_EQ(MinorAngle(s.tables.minorNames.text[2]), "51.43");
    for (int k : {45, 59, 64, 68}) EXPECT_EQ(s.tables.minorNames.text[static_cast<std::size_t>(k)], "") << k;
}

TEST(StandardSettings, ConfRecordStartsNeutral) {
    Settings s;
    LoadAllSettings(ZORI_TEST_DATA_DIR, s, nullptr, ',');
    const ConfRecord& c = s.conf;
    ConfRecord reset = c;
    ResetModeWordsForExit(reset, false);
    EXPECT_EQ(reset, c);
    EXPECT_EQ(c.DefaultTown, Utf8ToCp1251("МОСКВА"));
    EXPECT_EQ(c.ApplyingOn, 1);
    EXPECT_EQ(c.SeparatingOn, 1);
    EXPECT_EQ(c.CurrentEntry, 1);
    EXPECT_GT(c.Radius1, c.Radius2);
    EXPECT_GT(c.Radius2, c.Radius3);
    EXPECT_GT(c.Radius3, c.Radius4);
    EXPECT_GT(c.Radius4, c.Radius5);
    EXPECT_GT(c.Radius5, 0);
    // The wheel fits the 798 x 568 window beside a data column of about 185 pixels.
    int centreX = c.CentreXBase - (c.ChartWidth + 1) / 2 - 185;
    EXPECT_GE(centreX - c.Radius1, 0);
    EXPECT_LE(centreX + c.Radius1 + 186, 798);
    EXPECT_GE(c.CentreY - c.Radius1, 0);
    EXPECT_LE(c.CentreY + c.Radius1, 568 - 30);
    EXPECT_EQ(s.backColour.colour & ~0x00FFFFFF, 0);
}
