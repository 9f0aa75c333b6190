// The town file: layout, search, compaction, the three places, the coordinate panel, the
// town-box editor, the default town and deletion.

#include <cmath>

#include "engine/cp1251.h"
#include "fixture.h"
#include "stores/TownFile.h"

namespace zori::test {

std::string W(const char* utf8) { return Utf8ToCp1251(utf8); }

namespace {

class Towns : public Folder {
protected:
    void Write(const std::vector<TownRecord>& towns) {
        std::vector<Bytes> recs;
        for (const auto& t : towns) recs.push_back(EncodeTown(t));
        RecordFile(path(kTownFileName), kTownRecordSize).create(recs);
    }
    void Standard() {
        Write({{W("МОСКВА"), 37.61556L, 55.75222L},
               {W("омск"), 73.4L, 55.0L},
               {W("  ТВЕРЬ "), 35.9L, 56.86L},
               {W("ТУЛА"), 37.6L, 54.2L},
               {W("ТУЛА"), 1.0L, 2.0L},
               {"", 5.0L, 5.0L}});
    }
};

TEST_F(Towns, RecordLayoutIs52BytesNameThenLongitudeThenLatitude) {
    Bytes b = EncodeTown({W("МОСКВА"), 37.5L, -55.25L});
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 7), W("МОСКВА"));
    std::uint8_t lon[10], lat[10];
    EncodeExtended(37.5L, lon);
    EncodeExtended(-55.25L, lat);
    EXPECT_TRUE(std::equal(lon, lon + 10, b.begin() + 32));
    EXPECT_TRUE(std::equal(lat, lat + 10, b.begin() + 42));
    TownRecord back = DecodeTown(b);
    EXPECT_EQ(back.name, W("МОСКВА"));
    EXPECT_EQ(back.longitude, 37.5L);
    EXPECT_EQ(back.latitude, -55.25L);
    EXPECT_EQ(DecodeTown(EncodeTown({std::string(40, 'A'), 0, 0})).name.size(), 31u);
}

TEST_F(Towns, FindTownIsExactTrimmedCaseSensitiveFirstInFileOrder) {
    Standard();
    struct Case {
        const char* typed;  // as typed into a place field; the caller trims
        bool found;
        long double lon, lat;
        std::size_t index;
    } cases[] = {
        {"МОСКВА", true, 37.61556L, 55.75222L, 0},
        {"   МОСКВА  ", true, 37.61556L, 55.75222L, 0},  // blanks around the typed name
        {"ТВЕРЬ", true, 35.9L, 56.86L, 2},               // blanks around the stored name
        {"ОМСК", false, 400, 0, 0},                       // stored in lower case: never found
        {"омск", true, 73.4L, 55.0L, 1},
        {"ТУЛА", true, 37.6L, 54.2L, 3},                  // the first of two
        {"МОСКВ", false, 400, 0, 0},
        {"", false, 400, 0, 0},                            // the blank record is not a town
    };
    for (const Case& c : cases) {
        TownLookup r = FindTown(dir, Trim(W(c.typed)));
        EXPECT_EQ(r.found, c.found) << c.typed;
        EXPECT_EQ(r.longitude, c.lon) << c.typed;
        EXPECT_EQ(r.latitude, c.lat) << c.typed;
        if (c.found) {
            EXPECT_EQ(r.index, c.index) << c.typed;
        }
    }
}

TEST_F(Towns, CompactionDropsBlankNamesKeepsOrderAndNeverLosesTheFile) {
    Standard();
    // A half-written record at the end (an interrupted append) must not stop the start-up.
    {
        Bytes all = bytes(kTownFileName);
        all.insert(all.end(), 20, 0x41);
        WriteWholeFileAtomic(path(kTownFileName), all);
    }
    CompactTowns(dir);
    EXPECT_FALSE(exists(kTownTempName));
    std::vector<std::string> names = FillTownBox(dir);
    EXPECT_EQ(names, (std::vector<std::string>{W("МОСКВА"), W("омск"), W("  ТВЕРЬ "), W("ТУЛА"), W("ТУЛА")}));

    // Failure midway (the temporary file cannot be written): the town file stays as it was.
    Bytes before = bytes(kTownFileName);
    std::filesystem::create_directory(path(kTownTempName));
    EXPECT_THROW(CompactTowns(dir), IoError);
    EXPECT_EQ(bytes(kTownFileName), before);
    std::filesystem::remove(path(kTownTempName));

    // No town file: an error, and none is created.
    std::filesystem::remove(path(kTownFileName));
    EXPECT_THROW(CompactTowns(dir), IoError);
    EXPECT_FALSE(exists(kTownFileName));
}

TEST_F(Towns, ResolvePlacesSetsCoordinatesAndFlags) {
    Standard();
    struct Case {
        const char *birth, *event, *residence;
        bool unknown0, unknown1, unknown3, residenceIsBirth;
    } cases[] = {
        {"МОСКВА", "МОСКВА", "МОСКВА", false, false, false, true},
        {" МОСКВА", "ТУЛА", "ТУЛА ", false, false, false, false},
        {"МОСКВА", "ТУЛА", "ОМСК", false, false, true, false},
        {"КАЗАНЬ", "КАЗАНЬ", "МОСКВА", true, true, false, false},
        {"КАЗАНЬ", "МОСКВА", "КАЗАНЬ", true, false, true, true},
    };
    for (const Case& c : cases) {
        DataRecord rec;
        rec.birthPlace = W(c.birth);
        rec.event.place = W(c.event);
        rec.residence = W(c.residence);
        PlaceState st;
        st.unknown = {true, true, true, true};  // stale flags of an earlier chart
        ResolvePlaces(dir, rec, st);
        EXPECT_EQ(st.unknown[0], c.unknown0) << c.birth;
        EXPECT_EQ(st.unknown[1], c.unknown1) << c.event;
        EXPECT_FALSE(st.unknown[2]);
        EXPECT_EQ(st.unknown[3], c.unknown3) << c.residence;
        EXPECT_EQ(st.residenceIsBirth, c.residenceIsBirth) << c.residence;
        EXPECT_EQ(st.birthName, Trim(W(c.birth)));
        EXPECT_EQ(st.event2.longitude, st.event.longitude);
    }
    DataRecord rec;
    rec.birthPlace = W("МОСКВА");
    rec.event.place = W("ТУЛА");
    rec.residence = W("ТУЛА");
    PlaceState st;
    ResolvePlaces(dir, rec, st);
    EXPECT_EQ(st.birth.longitude, 37.61556L);
    EXPECT_EQ(st.event.latitude, 54.2L);
    EXPECT_EQ(st.residence.latitude, 54.2L);
    EXPECT_EQ(st.residenceTown.name, "");  // taken from the event place without a search
}

TEST_F(Towns, CoordinatePanelAddsTheFirstUnknownPlaceOnly) {
    Standard();
    DataRecord rec;
    rec.birthPlace = W("КАЗАНЬ");
    rec.event.place = W("МОСКВА");
    rec.residence = W("ЗВЕНИГОРОД");
    PlaceState st;
    ResolvePlaces(dir, rec, st);
    ASSERT_EQ(st.firstUnknown(), 0);
    PlaceFieldTexts fields{W("  КАЗАНЬ "), W("МОСКВА"), W("ЗВЕНИГОРОД")};

    // A malformed text changes nothing.
    Bytes before = bytes(kTownFileName);
    EXPECT_THROW(AddUnknownTown(dir, st, fields, "+55x5", "+04907"), ConvertError);
    EXPECT_EQ(bytes(kTownFileName), before);
    EXPECT_TRUE(st.unknown[0]);

    EXPECT_EQ(AddUnknownTown(dir, st, fields, "+5545", "+04907"), 0);
    EXPECT_FALSE(st.unknown[0]);
    EXPECT_TRUE(st.unknown[3]);  // the residence waits for its own "ok"
    EXPECT_NEAR(static_cast<double>(st.birth.latitude), 55.75, 1e-12);  // +55°45'
    EXPECT_NEAR(static_cast<double>(st.birth.longitude), 49 + 7.0 / 60, 1e-12);
    TownLookup k = FindTown(dir, W("КАЗАНЬ"));
    ASSERT_TRUE(k.found);
    EXPECT_NEAR(static_cast<double>(k.latitude), 55.75, 1e-12);
    // Compacted: the blank record is gone, the new town is at the end.
    std::vector<std::string> names = FillTownBox(dir);
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names.back(), W("КАЗАНЬ"));

    EXPECT_EQ(AddUnknownTown(dir, st, fields, "-3352", "-07040"), 3);
    EXPECT_NEAR(static_cast<double>(FindTown(dir, W("ЗВЕНИГОРОД")).longitude), -(70 + 40.0 / 60), 1e-12);
    EXPECT_EQ(AddUnknownTown(dir, st, fields, "+0000", "+00000"), -1);  // nothing left to add
    EXPECT_EQ(FillTownBox(dir).size(), 7u);
}

TEST_F(Towns, TownBoxEditsTheFoundTownInDegreesAndMinutes) {
    Standard();
    // One more МОСКВА later in the file: the editor must write the first one only.
    AppendTown(dir, {W("МОСКВА"), 1, 1});
    AppendTown(dir, {W("ВОРОНЕЖ"), 39.2L, 51.67L});
    std::vector<TownRecord> before = ReadTowns(dir);

    TownBoxEditor box;
    const std::string initial = W("Населенный пункт");
    EXPECT_EQ(box.caption(), initial);

    // A name that is not in the file: ignored, nothing written, still the initial state.
    Bytes file = bytes(kTownFileName);
    TownBoxEditor::View v = box.Enter(dir, W("НЕТТАКОГО"));
    EXPECT_EQ(box.state(), TownBoxEditor::State::Initial);
    EXPECT_EQ(v.caption, initial);
    EXPECT_EQ(bytes(kTownFileName), file);

    v = box.Enter(dir, W("  ТУЛА "));
    EXPECT_EQ(box.state(), TownBoxEditor::State::Latitude);
    EXPECT_EQ(v.caption, W("ТУЛА - Широта"));
    EXPECT_EQ(v.boxText, "54.120");  // 54.2° = 54°12'
    EXPECT_THROW(box.Enter(dir, "54,3"), ConvertError);  // not a number here: state stays
    EXPECT_EQ(box.state(), TownBoxEditor::State::Latitude);
    v = box.Enter(dir, "54.30");
    EXPECT_EQ(v.caption, W("ТУЛА - Долгота"));
    EXPECT_EQ(v.boxText, "37.360");
    v = box.Enter(dir, "37.45");
    EXPECT_EQ(box.state(), TownBoxEditor::State::Initial);
    EXPECT_EQ(v.caption, initial);
    EXPECT_EQ(v.boxText, "");

    std::vector<TownRecord> after = ReadTowns(dir);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == 3) continue;
        EXPECT_EQ(EncodeTown(after[i]), EncodeTown(before[i])) << i;
    }
    EXPECT_NEAR(static_cast<double>(after[3].latitude), 54.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(after[3].longitude), 37.75, 1e-12);

    // 55.75 shows as 55.450 and 55.30 stores 55.5; the locale's comma works the same way.
    v = box.Enter(dir, W("МОСКВА"), ',');
    EXPECT_EQ(v.boxText, "55,451");  // 55.75222° = 55°45.13'
    box.Enter(dir, "55,30", ',');
    box.Enter(dir, "-37,30", ',');
    TownRecord m = ReadTowns(dir)[0];
    EXPECT_NEAR(static_cast<double>(m.latitude), 55.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(m.longitude), -37.5, 1e-12);
    EXPECT_EQ(ReadTowns(dir)[6].longitude, 1);  // the second МОСКВА untouched
    EXPECT_EQ(FormatDegMin(-55.75L), "-55.450");
    EXPECT_NEAR(static_cast<double>(DegMinToDegrees(-55.45L)), -55.75, 1e-12);
}

TEST_F(Towns, DefaultTownAndTakingATownIntoAPlace) {
    Standard();
    std::string town = W("МОСКВА");
    EXPECT_FALSE(ChooseDefaultTown(dir, "   ", town));
    EXPECT_FALSE(exists(kDefaultTownFileName));
    EXPECT_TRUE(ChooseDefaultTown(dir, W(" ТУЛА "), town));
    EXPECT_EQ(town, W("ТУЛА"));
    EXPECT_EQ(bytes(kDefaultTownFileName), Bytes(town.begin(), town.end()));  // no line end

    DataRecord rec;
    PlaceState st;
    TakeTownIntoPlace(dir, W("ТВЕРЬ"), PlaceField::Event, rec, st);
    EXPECT_EQ(rec.event.place, W("ТВЕРЬ"));
    EXPECT_EQ(rec.event2.place, W("ТВЕРЬ"));
    EXPECT_EQ(st.event2.latitude, 56.86L);
    TakeTownIntoPlace(dir, W("КАЗАНЬ"), PlaceField::Residence, rec, st);
    EXPECT_FALSE(st.residence.known());
}

TEST_F(Towns, DeletingATownBlanksTheFirstOfItsNameAndCompacts) {
    Standard();
    Bytes before = bytes(kTownFileName);
    EXPECT_FALSE(DeleteTown(dir, W("КАЗАНЬ")));
    EXPECT_FALSE(DeleteTown(dir, "  "));
    EXPECT_EQ(bytes(kTownFileName), before);
    EXPECT_TRUE(DeleteTown(dir, W("ТУЛА")));
    EXPECT_EQ(FillTownBox(dir), (std::vector<std::string>{W("МОСКВА"), W("омск"), W("  ТВЕРЬ "), W("ТУЛА")}));
    EXPECT_EQ(FindTown(dir, W("ТУЛА")).longitude, 1.0L);
}

}  // namespace
}  // namespace zori::test
