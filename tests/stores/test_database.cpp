// The chart database: layouts, creation, the list, storing new and over old, horary charts,
// capacity beyond 1000 charts and damaged files.
#include <map>
#include <random>

#include "engine/counting.h"
#include "engine/cp1251.h"
#include "fixture.h"
#include "stores/ChartDatabase.h"

namespace zori::test {
namespace {

const Moment kNow{"0612+2026", "134501"};

DataRecord Chart(int i) {
    DataRecord d = DefaultChart(W("ИВАНОВ ") + std::to_string(i), W("МОСКВА"), kNow, false);
    d.birthTime = "1200" + std::to_string(10 + i % 50);
    d.event.place = d.event2.place = W("ТУЛА");
    d.residence = "R" + std::to_string(i);
    return d;
}
std::string Info(int i) { return "info " + std::to_string(i); }

class Database : public Folder {
protected:
    // A database of n charts made through the operations, as the user would.
    DatabaseState Make(int n, const std::string& prefix = kOrdinaryPrefix) {
        DatabaseState st;
        OpenDatabase(dir, prefix, st, W("МОСКВА"), kNow);
        st.current = Chart(1);
        OverwriteChart(dir, st, Info(1));
        for (int i = 2; i <= n; ++i) {
            st.current = Chart(i);
            AppendChart(dir, st, Info(i));
        }
        return st;
    }
    void ExpectChart(const std::string& prefix, int entry, const DataRecord& want, const std::string& info) {
        NameEntry e = ReadEntry(dir, prefix, entry);
        std::string got;
        DataRecord d = ReadChart(dir, prefix, e, &got);
        EXPECT_EQ(EncodeDataRecord(d), EncodeDataRecord(want)) << "entry " << entry;
        EXPECT_EQ(got, info) << "entry " << entry;
        EXPECT_EQ(e.name, want.name) << "entry " << entry;
    }
};

TEST_F(Database, RecordLayoutsMatchTheFiles) {
    DataRecord d;
    d.name = "N";
    d.sex = kSexFemale;
    d.birthDate = "0102+1990";
    d.birthTime = "123456";
    d.birthZone = "-0500";
    d.birthPlace = "BP";
    d.event = {"0304-0044", '7', "010203", "+0100", "EP"};
    d.event2 = {"0506+2000", 'B', "040506", "+0200", "EQ"};
    d.residence = std::string(35, 'Z');  // cut to 30
    Bytes b = EncodeDataRecord(d);
    ASSERT_EQ(b.size(), 230u);
    auto str = [&](std::size_t off) { return std::string(b.begin() + off + 1, b.begin() + off + 1 + b[off]); };
    EXPECT_EQ(str(0), "N");
    EXPECT_EQ(b[31], 0xC6);
    EXPECT_EQ(str(32), "0102+1990");
    EXPECT_EQ(str(43), "123456");
    EXPECT_EQ(str(50), "-0500");
    EXPECT_EQ(str(56), "BP");
    EXPECT_EQ(str(87), "0304-0044");
    EXPECT_EQ(b[98], '7');
    EXPECT_EQ(str(99), "010203");
    EXPECT_EQ(str(106), "+0100");
    EXPECT_EQ(str(112), "EP");
    EXPECT_EQ(str(143), "0506+2000");
    EXPECT_EQ(b[154], 'B');
    EXPECT_EQ(str(155), "040506");
    EXPECT_EQ(str(162), "+0200");
    EXPECT_EQ(str(168), "EQ");
    EXPECT_EQ(str(199), std::string(30, 'Z'));
    d.residence.resize(30);
    EXPECT_EQ(EncodeDataRecord(DecodeDataRecord(b)), b);
    EXPECT_EQ(DecodeDataRecord(b).event2.place, "EQ");

    Bytes e = EncodeNameEntry({W("ПЕТРОВ"), 3, 1000});
    ASSERT_EQ(e.size(), 40u);
    EXPECT_EQ(e[0], 6);
    EXPECT_EQ(e[32], 3);
    EXPECT_EQ(e[36] | (e[37] << 8), 1000);
    EXPECT_EQ(DecodeNameEntry(e).record, 1000);
    EXPECT_EQ(EncodeInfo("x").size(), 256u);
}

TEST_F(Database, FirstRunInAnEmptyFolderCreatesOneDefaultChart) {
    DatabaseState st;
    st.currentEntry = 7;  // a settings record from another folder
    OpenDatabase(dir, kOrdinaryPrefix, st, W("МОСКВА"), kNow);
    for (const char* f : {"names.dta", "data1.dta", "info1.dta"}) EXPECT_TRUE(exists(f)) << f;
    EXPECT_FALSE(exists("nameshor.dta"));
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 1);
    EXPECT_EQ(st.currentEntry, 1);
    EXPECT_EQ(st.horaryMode, 0);
    LoadCurrent(dir, kOrdinaryPrefix, st);
    const DataRecord& d = st.loaded;
    EXPECT_EQ(d.name, "name");
    EXPECT_EQ(UpperCp1251(d.name), "NAME");
    EXPECT_EQ(d.sex, kSexMale);
    EXPECT_EQ(d.birthDate, "0612+2026");
    EXPECT_EQ(d.birthTime, "134501");
    EXPECT_EQ(d.birthZone, "+0300");
    for (const std::string* p : {&d.birthPlace, &d.event.place, &d.event2.place, &d.residence})
        EXPECT_EQ(*p, W("МОСКВА"));
    EXPECT_EQ(d.event.index, 'N');
    EXPECT_EQ(d.event.date, d.birthDate);
    EXPECT_EQ(st.info, W("информация"));

    // The horary database is made on its first opening, with sex "0" and the name "horar".
    DatabaseState h;
    ChartList list = ShowHoraryList(dir, h, W("МОСКВА"), kNow);
    EXPECT_EQ(list.items, (std::vector<std::string>{"horar    0"}));
    EXPECT_TRUE(list.loaded);
    EXPECT_EQ(h.loaded.sex, '0');
    EXPECT_EQ(h.horaryMode, 1);
    EXPECT_TRUE(exists("datahor1.dta") && exists("infohor1.dta"));

    // Opening again reads, never recreates.
    Bytes names = bytes("names.dta");
    DatabaseState again;
    OpenDatabase(dir, kOrdinaryPrefix, again, W("ТУЛА"), {"0101+2000", "000000"});
    EXPECT_EQ(bytes("names.dta"), names);
}

TEST_F(Database, StoringNewAndOverOld) {
    DatabaseState st = Make(5);
    // A new chart into a database of 5: entry 6, file 1, record 6.
    st.current = Chart(6);
    AnswerStore(dir, st, StoreAnswer::New, "  " + Info(6) + " ", nullptr);
    EXPECT_EQ(st.currentEntry, 6);
    EXPECT_EQ(st.currentFile, 1);
    EXPECT_EQ(st.currentRecord, 6);
    NameEntry e = ReadEntry(dir, kOrdinaryPrefix, 6);
    EXPECT_EQ(e.file, 1);
    EXPECT_EQ(e.record, 6);
    ExpectChart(kOrdinaryPrefix, 6, Chart(6), Info(6));  // info stored trimmed

    // "На старое место" after editing chart 3 rewrites entry 3, data 3 and info 3 only.
    std::vector<std::string> items = ListofNames(dir, kOrdinaryPrefix, st);
    ChooseEntry(dir, kOrdinaryPrefix, items[static_cast<std::size_t>(FindNameItem(items, W("ИВАНОВ 3")))], st);
    EXPECT_EQ(st.currentEntry, 3);
    Bytes names = bytes("names.dta"), data = bytes("data1.dta"), info = bytes("info1.dta");
    st.current.name = W("СИДОРОВ");
    st.current.birthTime = "235959";
    int casts = 0;
    AnswerStore(dir, st, StoreAnswer::Old, "new info", [&](DataRecord& r) {
        ++casts;
        r.birthDate = "0101+2001";  // the cast may correct the birth moment: that is stored
    });
    EXPECT_EQ(casts, 1);
    auto changed = [](const Bytes& a, const Bytes& b, std::size_t size) {
        std::vector<std::size_t> recs;
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k * size < a.size(); ++k)
            if (!std::equal(a.begin() + k * size, a.begin() + (k + 1) * size, b.begin() + k * size)) recs.push_back(k);
        return recs;
    };
    EXPECT_EQ(changed(names, bytes("names.dta"), 40), std::vector<std::size_t>{2});
    EXPECT_EQ(changed(data, bytes("data1.dta"), 230), std::vector<std::size_t>{2});
    EXPECT_EQ(changed(info, bytes("info1.dta"), 256), std::vector<std::size_t>{2});
    DataRecord want = Chart(3);
    want.name = W("СИДОРОВ");
    want.birthTime = "235959";
    want.birthDate = "0101+2001";
    ExpectChart(kOrdinaryPrefix, 3, want, "new info");

    // "Не записывать" casts and stores nothing.
    names = bytes("names.dta");
    AnswerStore(dir, st, StoreAnswer::No, "x", [&](DataRecord&) { ++casts; });
    EXPECT_EQ(casts, 2);
    EXPECT_EQ(bytes("names.dta"), names);

    // A store made while an older chart is current is a new entry; nothing else changes.
    items = ListofNames(dir, kOrdinaryPrefix, st);
    ChooseEntry(dir, kOrdinaryPrefix, items[1], st);
    st.current = Chart(7);
    AnswerStore(dir, st, StoreAnswer::New, Info(7), nullptr);
    EXPECT_EQ(st.currentEntry, 7);
    EXPECT_EQ(ReadEntry(dir, kOrdinaryPrefix, 7).record, 7);
    ExpectChart(kOrdinaryPrefix, 3, want, "new info");
    for (int i : {1, 2, 4, 5, 6}) ExpectChart(kOrdinaryPrefix, i, Chart(i), Info(i));

    // A failing cast stores nothing.
    names = bytes("names.dta");
    EXPECT_THROW(AnswerStore(dir, st, StoreAnswer::New, "x", [](DataRecord&) { throw IoError("f", "cast", "no"); }),
                 IoError);
    EXPECT_EQ(bytes("names.dta"), names);
}

TEST_F(Database, HoraryChartsGoToTheHoraryDatabaseAndOrdinaryChartsNeverDo) {
    Make(3);
    DatabaseState st;
    ChartList hor = ShowHoraryList(dir, st, W("МОСКВА"), kNow);  // creates it with "horar"
    ASSERT_EQ(hor.items.size(), 1u);
    Bytes horNames = bytes("nameshor.dta"), horData = bytes("datahor1.dta");

    // "Хорар" then "Карта" -> "На старое место": appended, the current horary entry untouched.
    NewHoraryChart(st, W("МОСКВА"), {"0712+2026", "080000"});
    EXPECT_EQ(st.current.name, W("хорар"));
    EXPECT_EQ(st.current.sex, '0');
    EXPECT_FALSE(OverwriteChart(dir, st, "x"));  // never over an entry while it is unsaved
    EXPECT_EQ(bytes("nameshor.dta"), horNames);
    AnswerStore(dir, st, StoreAnswer::Old, "q", nullptr);
    EXPECT_EQ(CountEntries(dir, kHoraryPrefix), 2);
    EXPECT_EQ(st.currentEntry, 2);
    EXPECT_FALSE(st.newHorary);
    EXPECT_TRUE(std::equal(horData.begin(), horData.end(), bytes("datahor1.dta").begin()));
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 3);
    ExpectChart(kHoraryPrefix, 2, st.current, "q");

    // Now "Данные" and a chart chosen there: storing it goes to the ordinary database.
    std::vector<std::string> items = ShowOrdinaryList(dir, st).items;
    EXPECT_EQ(st.horaryMode, 0);
    ChooseEntry(dir, kOrdinaryPrefix, items[2], st);
    horNames = bytes("nameshor.dta");
    horData = bytes("datahor1.dta");
    st.current.birthTime = "010101";
    AnswerStore(dir, st, StoreAnswer::Old, "edited", nullptr);
    EXPECT_EQ(bytes("nameshor.dta"), horNames);
    EXPECT_EQ(bytes("datahor1.dta"), horData);
    DataRecord want = Chart(3);
    want.birthTime = "010101";
    ExpectChart(kOrdinaryPrefix, 3, want, "edited");
}

TEST_F(Database, ANewHoraryChartStoredBeforeAnyHoraryDatabaseStartsIt) {
    DatabaseState st = Make(2);
    NewHoraryChart(st, W("МОСКВА"), kNow);
    AnswerStore(dir, st, StoreAnswer::Old, "first", nullptr);
    EXPECT_EQ(CountEntries(dir, kHoraryPrefix), 1);
    ExpectChart(kHoraryPrefix, 1, st.current, "first");
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 2);

    // Its name file lost: the next horary chart is added after the listed-again first one.
    std::filesystem::remove(path("nameshor.dta"));
    DataRecord first = st.current;
    NewHoraryChart(st, W("ТУЛА"), kNow);
    AnswerStore(dir, st, StoreAnswer::New, "second", nullptr);
    EXPECT_EQ(CountEntries(dir, kHoraryPrefix), 2);
    EXPECT_EQ(st.currentEntry, 2);
    ExpectChart(kHoraryPrefix, 1, first, "first");
    ExpectChart(kHoraryPrefix, 2, st.current, "second");
}

TEST_F(Database, TheListShowsEveryEntryWithItsFiveCharacterNumber) {
    DatabaseState st = Make(9);
    for (int i : {4, 8}) {  // two more charts named like chart 2
        st.current = Chart(2);
        st.current.residence = "again" + std::to_string(i);
        AppendChart(dir, st, "dup");
    }
    st.current = Chart(1);
    st.current.name = W("ёлкин");
    AppendChart(dir, st, "");
    st.current.name = W("ЕЖОВ");
    AppendChart(dir, st, "");
    st.current.name = W("ЖУКОВ");
    AppendChart(dir, st, "");
    st.currentEntry = 2;
    std::vector<std::string> items = ListofNames(dir, kOrdinaryPrefix, st);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(st.currentName.name, W("ИВАНОВ 2"));
    EXPECT_EQ(items[0], W("ЕЖОВ   12"));
    EXPECT_EQ(items[1], W("ёлкин   11"));  // Ё beside Е, whatever its case
    EXPECT_EQ(items[2], W("ЖУКОВ   13"));
    EXPECT_EQ(items[3], W("ИВАНОВ 1    0"));
    // Entry at position 7 (from 0): the name, four spaces, the digit 7.
    EXPECT_NE(std::find(items.begin(), items.end(), W("ИВАНОВ 8    7")), items.end());
    // Equal names: all listed, in the order of their numbers; the first is the one selected.
    int first = FindNameItem(items, W("ИВАНОВ 2"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(items[static_cast<std::size_t>(first)], W("ИВАНОВ 2    1"));
    EXPECT_EQ(items[static_cast<std::size_t>(first) + 1], W("ИВАНОВ 2    9"));
    EXPECT_EQ(items[static_cast<std::size_t>(first) + 2], W("ИВАНОВ 2   10"));
    EXPECT_EQ(ItemPosition(items[static_cast<std::size_t>(first) + 2]), 10);
    EXPECT_EQ(NameListItem("A", 99999), "A99999");

    // Choosing the third of them loads that very chart, and storing over it writes it only.
    ChooseEntry(dir, kOrdinaryPrefix, items[static_cast<std::size_t>(first) + 2], st);
    EXPECT_EQ(st.currentEntry, 11);
    EXPECT_EQ(st.loaded.residence, "again8");

    // An event index typed as "и" in an old record reads back as "B".
    DataRecord odd = Chart(1);
    odd.event.index = '\xE8';
    st.current = odd;
    AppendChart(dir, st, "");
    items = ListofNames(dir, kOrdinaryPrefix, st);
    ChooseEntry(dir, kOrdinaryPrefix, NameListItem(odd.name, 14), st);
    EXPECT_EQ(st.current.event.index, 'B');
}

TEST_F(Database, FieldTextsRoundTripAndAreCutNotTrimmed) {
    DataRecord d = Chart(5);
    FieldTexts f = ShowRecord(d, "info");
    EXPECT_EQ(f.weekday, 7);  // 6 December 2026 is a Sunday
    std::string info;
    EXPECT_EQ(EncodeDataRecord(CollectRecord(f, info)), EncodeDataRecord(d));
    EXPECT_EQ(info, "info");
    f.name = " " + std::string(40, 'A');
    f.info = std::string(300, 'i');
    f.sex = W("Жх");
    f.eventIndex = "";
    DataRecord c = CollectRecord(f, info);
    EXPECT_EQ(c.name, " " + std::string(29, 'A'));
    EXPECT_EQ(info.size(), 255u);
    EXPECT_EQ(c.sex, kSexFemale);
    EXPECT_EQ(c.event.index, 'N');
    EXPECT_EQ(c.event2.place, c.event.place);
    d.birthDate = "3x12+1999";
    EXPECT_EQ(ShowRecord(d, "").weekday, 0);  // a damaged record is still shown
}

TEST_F(Database, ThreeThousandChartsAcrossTheFileBoundaryStayIntact) {
    DatabaseState st = Make(1);
    std::map<int, std::pair<DataRecord, std::string>> model{{1, {Chart(1), Info(1)}}};
    std::mt19937 rng(42);
    for (int i = 2; i <= 3000; ++i) {
        st.current = Chart(i);
        AnswerStore(dir, st, StoreAnswer::New, Info(i), nullptr);
        ASSERT_EQ(st.currentEntry, i);
        model[i] = {Chart(i), Info(i)};
        if (i % 7 == 0) {  // go back to an older chart, edit it, store it over itself
            int k = static_cast<int>(rng() % static_cast<unsigned>(i)) + 1;
            ChooseEntry(dir, kOrdinaryPrefix, NameListItem(model[k].first.name, k - 1), st);
            ASSERT_EQ(EncodeDataRecord(st.loaded), EncodeDataRecord(model[k].first)) << k;
            st.current.birthZone = "-" + std::to_string(1000 + i % 9000).substr(0, 4);
            st.current.name = W("ПРАВКА ") + std::to_string(i);
            AnswerStore(dir, st, StoreAnswer::Old, "edit " + std::to_string(i), nullptr);
            model[k] = {st.current, "edit " + std::to_string(i)};
        }
    }
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 3000);
    EXPECT_EQ(RecordFile(path("data1.dta"), 230).count(), 1000u);
    EXPECT_EQ(RecordFile(path("data2.dta"), 230).count(), 1000u);
    EXPECT_EQ(RecordFile(path("info3.dta"), 256).count(), 1000u);
    EXPECT_FALSE(exists("data4.dta"));
    NameEntry e = ReadEntry(dir, kOrdinaryPrefix, 1001);
    EXPECT_EQ(e.file, 2);
    EXPECT_EQ(e.record, 1);
    for (auto& [k, v] : model) ExpectChart(kOrdinaryPrefix, k, v.first, v.second);
    std::vector<std::string> items = ListofNames(dir, kOrdinaryPrefix, st);
    EXPECT_EQ(items.size(), 3000u);
}

TEST_F(Database, DamagedFilesGiveAnErrorOrARecoveryNeverALostChart) {
    Make(4);
    // 1. A name entry pointing past the end of its data file.
    {
        RecordFile names(path("names.dta"), 40);
        names.write(1, EncodeNameEntry({W("ИВАНОВ 2"), 1, 77}));
    }
    Bytes data = bytes("data1.dta");
    DatabaseState st;
    st.currentEntry = 2;
    OpenDatabase(dir, kOrdinaryPrefix, st, W("МОСКВА"), kNow);
    EXPECT_THROW(LoadCurrent(dir, kOrdinaryPrefix, st), IoError);
    st.current = Chart(9);
    EXPECT_THROW(OverwriteChart(dir, st, ""), IoError);
    EXPECT_EQ(bytes("data1.dta"), data);
    // "Данные" still lists the charts, reports the damaged one, and the others can be chosen.
    ChartList list = ShowOrdinaryList(dir, st);
    EXPECT_FALSE(list.loaded);
    EXPECT_NE(list.error.find("data1.dta"), std::string::npos) << list.error;
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.selected, 1);
    EXPECT_THROW(ChooseEntry(dir, kOrdinaryPrefix, list.items[1], st), IoError);
    ChooseEntry(dir, kOrdinaryPrefix, list.items[2], st);
    EXPECT_EQ(EncodeDataRecord(st.loaded), EncodeDataRecord(Chart(3)));
    for (int i : {1, 3, 4}) ExpectChart(kOrdinaryPrefix, i, Chart(i), Info(i));
    // Storing a new chart still works and lands after the others.
    st.current = Chart(5);
    AppendChart(dir, st, Info(5));
    ExpectChart(kOrdinaryPrefix, 5, Chart(5), Info(5));
    EXPECT_EQ(ReadEntry(dir, kOrdinaryPrefix, 5).record, 5);

    // 2. A short info file: the charts read with an empty info line; storing repairs it.
    {
        Bytes info = bytes("info1.dta");
        info.resize(256 * 2 + 100);
        WriteWholeFileAtomic(path("info1.dta"), info);
    }
    ExpectChart(kOrdinaryPrefix, 1, Chart(1), Info(1));
    ExpectChart(kOrdinaryPrefix, 4, Chart(4), "");
    st.currentEntry = 4;
    st.current = Chart(4);
    EXPECT_TRUE(OverwriteChart(dir, st, "back"));
    ExpectChart(kOrdinaryPrefix, 4, Chart(4), "back");
    ExpectChart(kOrdinaryPrefix, 3, Chart(3), "");
    ExpectChart(kOrdinaryPrefix, 5, Chart(5), "");

    // 3. An empty name file: rebuilt from the data files, every chart found again.
    WriteWholeFileAtomic(path("names.dta"), {});
    DatabaseState again;
    again.currentEntry = 3;
    OpenDatabase(dir, kOrdinaryPrefix, again, W("МОСКВА"), kNow);
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 5);
    for (int i : {1, 3, 4, 5}) EXPECT_EQ(ReadChart(dir, kOrdinaryPrefix, ReadEntry(dir, kOrdinaryPrefix, i), nullptr).name,
                                         Chart(i).name);
    EXPECT_EQ(again.currentName.name, Chart(3).name);

    // 4. The name file gone altogether: the same recovery instead of a new empty database,
    // also for charts in a later file when the first one is gone too.
    std::filesystem::rename(path("data1.dta"), path("data3.dta"));
    std::filesystem::rename(path("info1.dta"), path("info3.dta"));
    std::filesystem::remove(path("names.dta"));
    DatabaseState third;
    OpenDatabase(dir, kOrdinaryPrefix, third, W("МОСКВА"), kNow);
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 5);
    NameEntry fifth = ReadEntry(dir, kOrdinaryPrefix, 5);
    EXPECT_EQ(fifth.file, 3);
    ExpectChart(kOrdinaryPrefix, 5, Chart(5), "");
    ExpectChart(kOrdinaryPrefix, 4, Chart(4), "back");
    EXPECT_FALSE(exists("data1.dta"));
}

TEST_F(Database, AStoreThatFailsMidwayListsNothingNew) {
    DatabaseState st = Make(3);
    Bytes names = bytes("names.dta"), data = bytes("data1.dta");
    // The info file cannot be written: nothing is written, above all no name.
    std::filesystem::rename(path("info1.dta"), path("info1.keep"));
    std::filesystem::create_directory(path("info1.dta"));
    st.current = Chart(4);
    EXPECT_THROW(AppendChart(dir, st, Info(4)), IoError);
    EXPECT_EQ(bytes("names.dta"), names);
    EXPECT_EQ(st.currentEntry, 3);
    st.currentEntry = 2;
    EXPECT_THROW(OverwriteChart(dir, st, "x"), IoError);
    EXPECT_EQ(bytes("names.dta"), names);
    EXPECT_EQ(bytes("data1.dta"), data);
    std::filesystem::remove(path("info1.dta"));
    std::filesystem::rename(path("info1.keep"), path("info1.dta"));
    AppendChart(dir, st, Info(4));
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 4);
    EXPECT_EQ(RecordFile(path("data1.dta"), 230).count(), 4u);
    for (int i = 1; i <= 4; ++i) ExpectChart(kOrdinaryPrefix, i, Chart(i), Info(i));
}

TEST_F(Database, AnInterruptedStoreLeavesNoDanglingNameAndTheNextStoreIsClean) {
    DatabaseState st = Make(3);
    // Interrupted after the data record: one record nobody points to, no info, no name.
    RecordFile(path("data1.dta"), 230).append(EncodeDataRecord(Chart(99)));
    // ... and a half-written name entry.
    {
        Bytes names = bytes("names.dta");
        names.insert(names.end(), 17, 0x55);
        WriteWholeFileAtomic(path("names.dta"), names);
    }
    EXPECT_EQ(CountEntries(dir, kOrdinaryPrefix), 3);
    st.current = Chart(4);
    AppendChart(dir, st, Info(4));
    EXPECT_EQ(st.currentEntry, 4);
    EXPECT_EQ(bytes("names.dta").size(), 4u * 40);
    NameEntry e = ReadEntry(dir, kOrdinaryPrefix, 4);
    EXPECT_EQ(e.record, 4);  // the orphan's slot is reused: nobody pointed at it
    for (int i = 1; i <= 4; ++i) ExpectChart(kOrdinaryPrefix, i, Chart(i), Info(i));

    // Entries not in storing order (an older program's file): a slot in use is never taken.
    RecordFile(path("names.dta"), 40).write(1, EncodeNameEntry({W("ИВАНОВ 2"), 1, 5}));
    RecordFile(path("data1.dta"), 230).append(EncodeDataRecord(Chart(2)));
    RecordFile(path("info1.dta"), 256).append(EncodeInfo(Info(2)));
    st.current = Chart(6);
    AppendChart(dir, st, Info(6));
    EXPECT_EQ(ReadEntry(dir, kOrdinaryPrefix, 5).record, 6);
    for (int i = 1; i <= 4; ++i) ExpectChart(kOrdinaryPrefix, i, Chart(i), Info(i));
    ExpectChart(kOrdinaryPrefix, 5, Chart(6), Info(6));

    // A current entry beyond the file moves to the last one.
    DatabaseState later;
    later.currentEntry = 40;
    OpenDatabase(dir, kOrdinaryPrefix, later, W("МОСКВА"), kNow);
    EXPECT_EQ(later.currentEntry, 5);
}

}  // namespace
}  // namespace zori::test
