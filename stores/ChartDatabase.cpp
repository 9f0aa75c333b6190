#include "stores/ChartDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/counting.h"
#include "engine/cp1251.h"

namespace zori {

namespace {

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

void WriteEvent(RecordWriter& w, const EventBlock& e) {
    w.str(e.date, 10).u8(static_cast<std::uint8_t>(e.index)).str(e.time, 6).str(e.zone, 5).str(e.place, 30);
}
EventBlock ReadEvent(RecordReader& r) {
    EventBlock e;
    e.date = r.str(10);
    e.index = static_cast<char>(r.u8());
    e.time = r.str(6);
    e.zone = r.str(5);
    e.place = r.str(30);
    return e;
}

std::size_t CountIn(const RecordFile& f) { return f.exists() ? f.count() : 0; }

// Writes record r (1-based) of a file. A record beyond the end, with missing records between,
// is written only when `pad` is given (info texts: empty lines are harmless); otherwise the
// file is damaged and IoError says so before anything is written.
void WriteSlot(const RecordFile& f, int r, const Bytes& rec, const Bytes* pad) {
    std::size_t k = static_cast<std::size_t>(r - 1);
    if (!f.exists()) {
        if (k > 0 && !pad)
            throw IoError(f.path(), "write record " + std::to_string(r), "the file does not exist");
        std::vector<Bytes> recs(k, pad ? *pad : Bytes());
        recs.push_back(rec);
        f.create(recs);
        return;
    }
    std::size_t n = f.count();
    if (k > n) {
        if (!pad)
            throw IoError(f.path(), "write record " + std::to_string(r),
                          "the file holds only " + std::to_string(n) + " records");
        for (; n < k; ++n) f.append(*pad);
    }
    f.write(k, rec);
}

// Fails before anything is written when one of a store's files cannot be opened for writing
// (read-only, replaced by a folder, locked), so a store is not left half done for that reason.
void CheckWritable(const std::string& path) {
    if (!FileExists(path)) {
        if (std::filesystem::exists(path)) throw IoError(path, "open for writing", "not a regular file");
        return;  // made by the store
    }
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) throw IoError(path, "open for writing", std::strerror(errno));
    std::fclose(f);
}

struct Slot {
    int file;
    int record;
};
Slot After(Slot s) { return s.record >= kRecordsPerFile ? Slot{s.file + 1, 1} : Slot{s.file, s.record + 1}; }

NameEntry CheckedEntry(const NameEntry& e, const std::string& names) {
    if (e.file < 1 || e.record < 1)
        throw IoError(names, "read entry \"" + Cp1251ToUtf8(e.name) + "\"",
                      "it points to file " + std::to_string(e.file) + ", record " + std::to_string(e.record));
    return e;
}

// The name file rebuilt from the data files (it was missing or empty while charts exist).
// Missing info records are added empty so every entry points at a whole chart.
int RebuildNames(const std::string& dir, const std::string& prefix) {
    // Every data file of the prefix, whatever numbers are missing between them.
    int top = 0;
    std::error_code ec;
    std::string stem = "data" + prefix;
    for (const auto& f : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        std::string n = f.path().filename().string();
        if (n.size() <= stem.size() + 4 || n.compare(0, stem.size(), stem) != 0 || n.substr(n.size() - 4) != ".dta")
            continue;
        std::string digits = n.substr(stem.size(), n.size() - stem.size() - 4);
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        top = std::max(top, std::stoi(digits));
    }
    std::vector<Bytes> entries;
    Bytes emptyInfo = EncodeInfo("");
    for (int f = 1; f <= top; ++f) {
        RecordFile data(DataPath(dir, prefix, f), kDataRecordSize);
        if (!data.exists()) continue;
        std::vector<Bytes> recs = data.readWhole();
        RecordFile info(InfoPath(dir, prefix, f), kInfoRecordSize);
        for (std::size_t r = 0; r < recs.size(); ++r) {
            NameEntry e{Cut(DecodeDataRecord(recs[r], data.path()).name, kNameCapacity), f, static_cast<int>(r + 1)};
            entries.push_back(EncodeNameEntry(e));
        }
        for (std::size_t c = CountIn(info); c < recs.size(); ++c) WriteSlot(info, static_cast<int>(c + 1), emptyInfo, &emptyInfo);
    }
    if (!entries.empty()) RecordFile(NamesPath(dir, prefix), kNameEntrySize).create(entries);
    return static_cast<int>(entries.size());
}

// Rank for the list order: case-insensitive, Ё/ё right after Е.
int Rank(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (c >= 0xE0) c = static_cast<unsigned char>(c - 32);
    if (c == 0xB8) c = 0xA8;
    if (c == 0xA8) return 0xC5 * 2 + 1;
    return c * 2;
}

}  // namespace

// ---- records ----------------------------------------------------------------------------

Bytes EncodeNameEntry(const NameEntry& e) {
    RecordWriter w;
    w.str(e.name, kNameCapacity).i32(e.file).i32(e.record);
    return w.take();
}

NameEntry DecodeNameEntry(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    NameEntry e;
    e.name = r.str(kNameCapacity);
    e.file = r.i32();
    e.record = r.i32();
    return e;
}

Bytes EncodeDataRecord(const DataRecord& d) {
    RecordWriter w;
    w.str(d.name, 30).u8(static_cast<std::uint8_t>(d.sex)).str(d.birthDate, 10).str(d.birthTime, 6);
    w.str(d.birthZone, 5).str(d.birthPlace, 30);
    WriteEvent(w, d.event);
    WriteEvent(w, d.event2);
    w.str(d.residence, 30);
    return w.take();
}

DataRecord DecodeDataRecord(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    DataRecord d;
    d.name = r.str(30);
    d.sex = static_cast<char>(r.u8());
    d.birthDate = r.str(10);
    d.birthTime = r.str(6);
    d.birthZone = r.str(5);
    d.birthPlace = r.str(30);
    d.event = ReadEvent(r);
    d.event2 = ReadEvent(r);
    d.residence = r.str(30);
    return d;
}

Bytes EncodeInfo(const std::string& info) {
    RecordWriter w;
    w.str(info, kInfoCapacity);
    return w.take();
}

std::string DecodeInfo(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    return r.str(kInfoCapacity);
}

std::string NamesPath(const std::string& dir, const std::string& p) { return JoinPath(dir, "names" + p + ".dta"); }
std::string DataPath(const std::string& dir, const std::string& p, int n) {
    return JoinPath(dir, "data" + p + std::to_string(n) + ".dta");
}
std::string InfoPath(const std::string& dir, const std::string& p, int n) {
    return JoinPath(dir, "info" + p + std::to_string(n) + ".dta");
}

Moment SystemMoment() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char t[16];
    std::snprintf(t, sizeof t, "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return {TodayText(), t};
}

// ---- default chart and the fields -------------------------------------------------------

DataRecord DefaultChart(const std::string& name, const std::string& town, const Moment& now, bool horary) {
    DataRecord d;
    d.name = Cut(name, 30);
    d.sex = horary ? '0' : kSexMale;
    d.birthDate = now.date;
    d.birthTime = now.time;
    d.birthZone = "+0300";
    d.birthPlace = Cut(town, 30);
    d.event.date = now.date;
    d.event.time = now.time;
    d.event.index = 'N';
    d.event.zone = "+0300";
    d.event.place = d.birthPlace;
    d.event2 = d.event;
    d.residence = d.birthPlace;
    return d;
}

void MakeData(DatabaseState& st, const std::string& name, const std::string& town, const Moment& now) {
    st.loaded = DefaultChart(name, town, now, st.horaryMode == 1);
    st.current = st.loaded;
    st.info = kDefaultInfo;
    st.currentName.name = UpperCp1251(st.loaded.name);  // what the upper-case name field shows
}

FieldTexts ShowRecord(const DataRecord& r, const std::string& info) {
    FieldTexts f;
    f.name = r.name;
    f.info = info;
    f.sex = std::string(1, r.sex);
    f.birthDate = r.birthDate;
    f.birthTime = r.birthTime;
    f.birthZone = r.birthZone;
    f.birthPlace = r.birthPlace;
    f.eventIndex = std::string(1, r.event.index);
    f.eventDate = r.event.date;
    f.eventTime = r.event.time;
    f.eventZone = r.event.zone;
    f.eventPlace = r.event.place;
    f.residence = r.residence;
    try {
        Ext jd = 0;
        f.weekday = JulianDayFromText(r.birthDate, r.birthZone, r.birthTime, jd);
    } catch (const ConvertError&) {
        f.weekday = 0;  // a damaged stored record is still shown
    }
    return f;
}

DataRecord CollectRecord(const FieldTexts& f, std::string& info) {
    DataRecord r;
    r.name = Cut(f.name, 30);
    info = Cut(f.info, kInfoCapacity);
    r.sex = f.sex.empty() ? '0' : f.sex[0];
    r.birthDate = Cut(f.birthDate, 10);
    r.birthTime = Cut(f.birthTime, 6);
    r.birthZone = Cut(f.birthZone, 5);
    r.birthPlace = Cut(f.birthPlace, 30);
    r.event.index = f.eventIndex.empty() ? 'N' : f.eventIndex[0];
    r.event.date = Cut(f.eventDate, 10);
    r.event.time = Cut(f.eventTime, 6);
    r.event.zone = Cut(f.eventZone, 5);
    r.event.place = Cut(f.eventPlace, 30);
    r.event2 = r.event;
    r.residence = Cut(f.residence, 30);
    return r;
}

// ---- opening and reading ------------------------------------------------------------------

int CountEntries(const std::string& dir, const std::string& prefix) {
    return static_cast<int>(CountIn(RecordFile(NamesPath(dir, prefix), kNameEntrySize)));
}

NameEntry ReadEntry(const std::string& dir, const std::string& prefix, int entry) {
    std::string names = NamesPath(dir, prefix);
    if (entry < 1) throw IoError(names, "read entry " + std::to_string(entry), "no such entry");
    return DecodeNameEntry(RecordFile(names, kNameEntrySize).read(static_cast<std::size_t>(entry - 1)), names);
}

DataRecord ReadChart(const std::string& dir, const std::string& prefix, const NameEntry& entry, std::string* info) {
    NameEntry e = CheckedEntry(entry, NamesPath(dir, prefix));
    std::string dataPath = DataPath(dir, prefix, e.file);
    DataRecord d = DecodeDataRecord(
        RecordFile(dataPath, kDataRecordSize).read(static_cast<std::size_t>(e.record - 1)), dataPath);
    if (info) {
        // A lost info line is not worth losing the chart for: it reads as empty and the next
        // store writes it again.
        RecordFile inf(InfoPath(dir, prefix, e.file), kInfoRecordSize);
        std::size_t k = static_cast<std::size_t>(e.record - 1);
        *info = CountIn(inf) > k ? DecodeInfo(inf.read(k), inf.path()) : std::string();
    }
    return d;
}

void OpenDatabase(const std::string& dir, const std::string& prefix, DatabaseState& st, const std::string& town,
                  const Moment& now) {
    st.horaryMode = prefix.empty() ? 0 : 1;
    int n = CountEntries(dir, prefix);
    if (n == 0) n = RebuildNames(dir, prefix);
    if (n == 0) {
        // A new database with its first chart; written data first, the name file last.
        MakeData(st, prefix.empty() ? "name" : "horar", town, now);
        NameEntry first{Cut(st.loaded.name, kNameCapacity), 1, 1};
        RecordFile(DataPath(dir, prefix, 1), kDataRecordSize).create({EncodeDataRecord(st.loaded)});
        RecordFile(InfoPath(dir, prefix, 1), kInfoRecordSize).create({EncodeInfo(kDefaultInfo)});
        RecordFile(NamesPath(dir, prefix), kNameEntrySize).create({EncodeNameEntry(first)});
        st.currentEntry = 1;
        n = 1;
    }
    st.currentEntry = std::clamp(st.currentEntry, 1, n);
    st.currentName = ReadEntry(dir, prefix, st.currentEntry);
    st.currentFile = st.currentName.file;
    st.currentRecord = st.currentName.record;
}

void LoadCurrent(const std::string& dir, const std::string& prefix, DatabaseState& st) {
    NameEntry e{st.currentName.name, st.currentFile, st.currentRecord};
    st.loaded = ReadChart(dir, prefix, e, &st.info);
}

// ---- storing ------------------------------------------------------------------------------

void AppendChart(const std::string& dir, DatabaseState& st, const std::string& infoText) {
    std::string prefix = st.prefix();
    std::string names = NamesPath(dir, prefix);
    RecordFile nameFile(names, kNameEntrySize);
    int m = static_cast<int>(CountIn(nameFile));
    // No names but charts on disk (the name file lost): list them again before adding one, so
    // the new chart cannot take the place of an unlisted one.
    if (m == 0) m = RebuildNames(dir, prefix);
    if (m >= kMaxEntries)
        throw IoError(names, "append", "the database is full (" + std::to_string(kMaxEntries) + " charts)");

    // The slot after the last entry's; every chart this program stores lies before it.
    Slot slot{1, 1};
    if (m > 0) {
        NameEntry last = ReadEntry(dir, prefix, m);
        slot = last.file >= 1 && last.record >= 1 ? After(Slot{last.file, last.record}) : Slot{0, 0};
    }
    auto occupied = [&](Slot s) {
        return s.file < 1 || CountIn(RecordFile(DataPath(dir, prefix, s.file), kDataRecordSize)) >= std::size_t(s.record) ||
               CountIn(RecordFile(InfoPath(dir, prefix, s.file), kInfoRecordSize)) >= std::size_t(s.record);
    };
    if (occupied(slot)) {
        // The slot already holds a record: a store interrupted before its name entry (the record
        // is nobody's), or entries not in storing order. Check every entry; if one points there
        // or the last entry is damaged, go past the highest slot in use.
        bool taken = slot.file < 1;
        Slot top{1, 0};
        for (const Bytes& b : RecordFile(names, kNameEntrySize).readWhole()) {
            NameEntry e = DecodeNameEntry(b, names);
            if (e.file == slot.file && e.record == slot.record) taken = true;
            if (e.file > top.file || (e.file == top.file && e.record > top.record)) top = {e.file, e.record};
        }
        if (taken) slot = After(top);
    }
    if (slot.file > kMaxEntries)  // only a damaged entry can point this far
        throw IoError(names, "append", "the entries point to file " + std::to_string(slot.file));

    for (const std::string& p : {DataPath(dir, prefix, slot.file), InfoPath(dir, prefix, slot.file), names})
        CheckWritable(p);
    Bytes emptyInfo = EncodeInfo("");
    WriteSlot(RecordFile(DataPath(dir, prefix, slot.file), kDataRecordSize), slot.record,
              EncodeDataRecord(st.current), nullptr);
    WriteSlot(RecordFile(InfoPath(dir, prefix, slot.file), kInfoRecordSize), slot.record, EncodeInfo(Trim(infoText)),
              &emptyInfo);
    NameEntry e{Cut(st.current.name, kNameCapacity), slot.file, slot.record};
    WriteSlot(nameFile, m + 1, EncodeNameEntry(e), nullptr);

    st.currentEntry = m + 1;
    st.currentFile = slot.file;
    st.currentRecord = slot.record;
    st.currentName = e;
    st.info = Trim(infoText);
    st.newHorary = false;
}

bool OverwriteChart(const std::string& dir, DatabaseState& st, const std::string& infoText) {
    if (st.newHorary) return false;
    std::string prefix = st.prefix();
    std::string names = NamesPath(dir, prefix);
    int m = CountEntries(dir, prefix);
    if (st.currentEntry < 1 || st.currentEntry > m)
        throw IoError(names, "write entry " + std::to_string(st.currentEntry),
                      "the name file holds " + std::to_string(m) + " entries");
    NameEntry e = CheckedEntry(ReadEntry(dir, prefix, st.currentEntry), names);
    for (const std::string& p : {DataPath(dir, prefix, e.file), InfoPath(dir, prefix, e.file), names})
        CheckWritable(p);
    Bytes emptyInfo = EncodeInfo("");
    WriteSlot(RecordFile(DataPath(dir, prefix, e.file), kDataRecordSize), e.record, EncodeDataRecord(st.current),
              nullptr);
    WriteSlot(RecordFile(InfoPath(dir, prefix, e.file), kInfoRecordSize), e.record, EncodeInfo(Trim(infoText)),
              &emptyInfo);
    e.name = Cut(st.current.name, kNameCapacity);
    RecordFile(names, kNameEntrySize).write(static_cast<std::size_t>(st.currentEntry - 1), EncodeNameEntry(e));
    st.currentFile = e.file;
    st.currentRecord = e.record;
    st.currentName = e;
    st.info = Trim(infoText);
    return true;
}

// ---- the list -----------------------------------------------------------------------------

std::string NameListItem(const std::string& name, int position) {
    char num[16];
    std::snprintf(num, sizeof num, "%5d", position);
    return name + num;
}

bool NameItemLess(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ra = Rank(static_cast<unsigned char>(a[i])), rb = Rank(static_cast<unsigned char>(b[i]));
        if (ra != rb) return ra < rb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

int FindNameItem(const std::vector<std::string>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].size() >= 5 && items[i].compare(0, items[i].size() - 5, name) == 0) return static_cast<int>(i);
    return -1;
}

int ItemPosition(const std::string& item) {
    if (item.size() < 5) throw ConvertError(item);
    return static_cast<int>(StrToInt(item.substr(item.size() - 5)));
}

std::vector<std::string> ListofNames(const std::string& dir, const std::string& prefix, DatabaseState& st) {
    std::string names = NamesPath(dir, prefix);
    std::vector<Bytes> recs = RecordFile(names, kNameEntrySize).readWhole();
    std::vector<std::string> items;
    items.reserve(recs.size());
    if (recs.empty()) {
        st.currentName = NameEntry{};
    } else {
        int m = static_cast<int>(recs.size());
        st.currentEntry = std::clamp(st.currentEntry, 1, m);
        for (int k = 0; k < m; ++k) {
            NameEntry e = DecodeNameEntry(recs[static_cast<std::size_t>(k)], names);
            if (k + 1 == st.currentEntry) st.currentName = e;
            items.push_back(NameListItem(e.name, k));
        }
        st.currentFile = st.currentName.file;
    }
    st.listPrefix = prefix;
    std::stable_sort(items.begin(), items.end(), NameItemLess);
    st.currentRecord = st.currentName.record;
    return items;
}

ChartList ShowOrdinaryList(const std::string& dir, DatabaseState& st) {
    ChartList list;
    list.items = ListofNames(dir, kOrdinaryPrefix, st);
    if (!st.currentName.name.empty()) {
        try {
            LoadCurrent(dir, kOrdinaryPrefix, st);
            st.current = st.loaded;
            st.horaryMode = 0;  // the chart on show is an ordinary one: storing goes there
            st.newHorary = false;
            list.loaded = true;
        } catch (const IoError& e) {
            list.error = e.what();
        }
    }
    if (!list.items.empty()) list.selected = FindNameItem(list.items, st.currentName.name);
    return list;
}

ChartList ShowHoraryList(const std::string& dir, DatabaseState& st, const std::string& town, const Moment& now) {
    ChartList list;
    OpenDatabase(dir, kHoraryPrefix, st, town, now);
    try {
        LoadCurrent(dir, kHoraryPrefix, st);
        st.current = st.loaded;
        st.newHorary = false;
        list.loaded = true;
    } catch (const IoError& e) {
        list.error = e.what();
    }
    st.horaryMode = 1;
    list.items = ListofNames(dir, kHoraryPrefix, st);
    return list;
}

void ChooseEntry(const std::string& dir, const std::string& prefix, const std::string& item, DatabaseState& st) {
    int k = ItemPosition(item);
    NameEntry e = ReadEntry(dir, prefix, k + 1);
    std::string info;
    DataRecord d = ReadChart(dir, prefix, e, &info);
    for (EventBlock* b : {&d.event, &d.event2})
        if (b->index == 'b' || b->index == '\xC8' || b->index == '\xE8') b->index = 'B';  // b, И, и
    st.currentName = e;
    st.info = info;
    st.loaded = d;
    st.current = d;
    st.currentEntry = k + 1;
    st.currentFile = e.file;
    st.currentRecord = e.record;
    st.horaryMode = prefix.empty() ? 0 : 1;
    st.newHorary = false;
}

void NewHoraryChart(DatabaseState& st, const std::string& town, const Moment& now) {
    st.newHorary = true;
    st.horaryMode = 1;
    MakeData(st, "\xF5\xEE\xF0\xE0\xF0", town, now);  // хорар
}

void AnswerStore(const std::string& dir, DatabaseState& st, StoreAnswer answer, const std::string& info,
                 const CastFn& cast) {
    if (cast) cast(st.current);
    switch (answer) {
    case StoreAnswer::New:
        AppendChart(dir, st, info);
        break;
    case StoreAnswer::Old:
        if (st.horaryMode == 1 && st.newHorary)
            AppendChart(dir, st, info);
        else
            OverwriteChart(dir, st, info);
        break;
    case StoreAnswer::No:
        break;
    }
    if (answer != StoreAnswer::No) st.newHorary = false;
}

void CastAndWriteBack(const std::string& dir, DatabaseState& st, const CastFn& cast) {
    if (cast) cast(st.current);
    st.loaded = st.current;
    OverwriteChart(dir, st, st.info);
}

}  // namespace zori
