#include "stores/TownFile.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zori {

namespace {
const char* const kLatitudeWord = "\xD8\xE8\xF0\xEE\xF2\xE0";       // Широта
const char* const kLongitudeWord = "\xC4\xEE\xEB\xE3\xEE\xF2\xE0";  // Долгота

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }
}  // namespace

Bytes EncodeTown(const TownRecord& t) {
    RecordWriter w;
    w.str(t.name, kTownNameCapacity).ext(t.longitude).ext(t.latitude);
    return w.take();
}

TownRecord DecodeTown(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    TownRecord t;
    t.name = r.str(kTownNameCapacity);
    t.longitude = r.ext();
    t.latitude = r.ext();
    return t;
}

std::string TownPath(const std::string& dir) { return JoinPath(dir, kTownFileName); }

std::vector<TownRecord> ReadTowns(const std::string& dir) {
    std::string path = TownPath(dir);
    std::vector<TownRecord> towns;
    for (const Bytes& b : RecordFile(path, kTownRecordSize).readWhole()) towns.push_back(DecodeTown(b, path));
    return towns;
}

void CompactTowns(const std::string& dir) {
    std::string path = TownPath(dir);
    std::vector<Bytes> kept;
    for (Bytes& b : RecordFile(path, kTownRecordSize).readWhole())
        if (!Trim(DecodeTown(b, path).name).empty()) kept.push_back(std::move(b));
    std::string temp = JoinPath(dir, kTownTempName);
    RecordFile(temp, kTownRecordSize).create(kept);  // whole and flushed before it replaces geo.dta
    RenameFile(temp, path);                             // atomic replacement: old file or new one
}

std::vector<std::string> FillTownBox(const std::string& dir) {
    std::vector<std::string> names;
    for (const TownRecord& t : ReadTowns(dir)) names.push_back(t.name);
    return names;
}

TownLookup FindTown(const std::string& dir, const std::string& name) {
    TownLookup res;
    if (name.empty()) return res;  // blank names are deleted records, never a town
    std::string path = TownPath(dir);
    Bytes all = ReadWholeFile(path);
    // Names are compared in place; only the match is decoded (the search runs for every place
    // of every chart cast).
    for (std::size_t off = 0, i = 0; off + kTownRecordSize <= all.size(); off += kTownRecordSize, ++i) {
        std::size_t len = std::min<std::size_t>(all[off], kTownNameCapacity);
        std::string_view stored(reinterpret_cast<const char*>(all.data() + off + 1), len);
        if (stored.size() < name.size()) continue;
        if (Trim(stored) != name) continue;
        res.found = true;
        res.index = i;
        res.record = DecodeTown(Bytes(all.begin() + static_cast<std::ptrdiff_t>(off),
                                      all.begin() + static_cast<std::ptrdiff_t>(off + kTownRecordSize)),
                                path);
        res.longitude = res.record.longitude;
        res.latitude = res.record.latitude;
        return res;
    }
    return res;
}

void AppendTown(const std::string& dir, const TownRecord& t) {
    RecordFile(TownPath(dir), kTownRecordSize).append(EncodeTown(t));
}

bool DeleteTown(const std::string& dir, const std::string& name) {
    std::string key = Trim(name);
    if (key.empty()) return false;
    TownLookup hit = FindTown(dir, key);
    if (!hit.found) return false;
    TownRecord blank = hit.record;
    blank.name.clear();
    RecordFile(TownPath(dir), kTownRecordSize).write(hit.index, EncodeTown(blank));
    CompactTowns(dir);
    return true;
}

// ---- places ---------------------------------------------------------------------------

int PlaceState::firstUnknown() const {
    for (int f : {kBirthPlaceFlag, kEventPlaceFlag, kResidenceFlag})
        if (unknown[static_cast<std::size_t>(f)]) return f;
    return -1;
}

void ResolvePlaces(const std::string& dir, const DataRecord& rec, PlaceState& st) {
    st.unknown = {};
    st.residenceIsBirth = false;
    std::string birth = Trim(rec.birthPlace), event = Trim(rec.event.place), residence = Trim(rec.residence);

    TownLookup b = FindTown(dir, birth);
    st.birth = {b.longitude, b.latitude};
    st.birthTown = b.record;
    st.unknown[kBirthPlaceFlag] = !st.birth.known();

    if (event == birth) {
        st.event = st.birth;
    } else {
        TownLookup e = FindTown(dir, event);
        st.event = {e.longitude, e.latitude};
        st.eventTown = e.record;
    }
    st.event2 = st.event;
    st.unknown[kEventPlaceFlag] = !st.event.known();

    if (residence == birth) {
        st.residence = st.birth;
        st.residenceIsBirth = true;
    } else if (residence == event) {
        st.residence = st.event;
    } else {
        TownLookup r = FindTown(dir, residence);
        st.residence = {r.longitude, r.latitude};
        st.residenceTown = r.record;
    }
    st.unknown[kResidenceFlag] = !st.residence.known();

    st.birthName = birth;
    st.eventName = event;
    st.residenceName = residence;
}

int AddUnknownTown(const std::string& dir, PlaceState& st, const PlaceFieldTexts& fields,
                   const std::string& latitudeText, const std::string& longitudeText) {
    int flag = st.firstUnknown();
    if (flag < 0) return -1;
    // Both parsed before anything changes: a malformed text leaves state and file untouched.
    Ext lon = ParseHMS(Trim(longitudeText) + "00");
    Ext lat = ParseHMS(Trim(latitudeText) + "00");
    const std::string& text = flag == kBirthPlaceFlag ? fields.birthPlace
                              : flag == kEventPlaceFlag ? fields.eventPlace
                                                        : fields.residence;
    TownRecord t{Cut(Trim(text), kPlaceCapacity), lon, lat};
    if (!t.name.empty()) {
        AppendTown(dir, t);
        CompactTowns(dir);
    }
    st.unknown[static_cast<std::size_t>(flag)] = false;
    PlaceCoord c{lon, lat};
    if (flag == kBirthPlaceFlag) {
        st.birth = c;
        st.birthTown = t;
    } else if (flag == kEventPlaceFlag) {
        st.event = st.event2 = c;
        st.eventTown = t;
    } else {
        st.residence = c;
        st.residenceTown = t;
    }
    return flag;
}

// ---- town box -------------------------------------------------------------------------

Ext DegreesToDegMin(Ext d) { return IntPart(d) + FracPart(d) * 0.6L; }
Ext DegMinToDegrees(Ext v) { return IntPart(v) + FracPart(v) / 0.6L; }

std::string FormatDegMin(Ext degrees, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3Lf", DegreesToDegMin(degrees));
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

Ext ParseDecimal(const std::string& text, char sep) {
    std::string t = Trim(text);
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    Ext v = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                scale /= 10;
                v += (c - '0') * scale;
            } else {
                v = v * 10 + (c - '0');
            }
        } else if (c == sep && !point) {
            point = true;
        } else {
            throw ConvertError(text);
        }
    }
    if (!digits) throw ConvertError(text);
    return neg ? -v : v;
}

TownBoxEditor::TownBoxEditor(std::string initialCaption) : initial_(Cut(initialCaption, 26)), caption_(initial_) {}

void TownBoxEditor::Reset(const std::string& initialCaption) {
    initial_ = Cut(initialCaption, 26);
    caption_ = initial_;
    state_ = State::Initial;
}

TownBoxEditor::View TownBoxEditor::Enter(const std::string& dir, const std::string& boxText, char sep) {
    switch (state_) {
    case State::Initial: {
        TownLookup hit = FindTown(dir, Trim(boxText));
        if (!hit.found) return {caption_, boxText};  // unknown names are ignored
        town_ = hit.record;
        caption_ = Trim(town_.name) + " - " + kLatitudeWord;
        state_ = State::Latitude;
        return {caption_, FormatDegMin(town_.latitude, sep)};
    }
    case State::Latitude: {
        town_.latitude = DegMinToDegrees(ParseDecimal(boxText, sep));
        caption_ = Trim(town_.name) + " - " + kLongitudeWord;
        state_ = State::Longitude;
        return {caption_, FormatDegMin(town_.longitude, sep)};
    }
    case State::Longitude: {
        town_.longitude = DegMinToDegrees(ParseDecimal(boxText, sep));
        // Written over the first record of that name as it is now: the file may have been
        // compacted between the steps (a town added), so a remembered position could be stale.
        TownLookup hit = FindTown(dir, Trim(town_.name));
        if (hit.found) RecordFile(TownPath(dir), kTownRecordSize).write(hit.index, EncodeTown(town_));
        caption_ = initial_;
        state_ = State::Initial;
        return {caption_, std::string()};
    }
    }
    return {caption_, boxText};
}

bool ChooseDefaultTown(const std::string& dir, const std::string& boxText, std::string& defaultTown) {
    std::string name = Cut(Trim(boxText), kPlaceCapacity);
    if (name.empty()) return false;
    WriteWholeFileAtomic(JoinPath(dir, kDefaultTownFileName), Bytes(name.begin(), name.end()));
    defaultTown = name;
    return true;
}

void TakeTownIntoPlace(const std::string& dir, const std::string& boxText, PlaceField field, DataRecord& rec,
                       PlaceState& st) {
    std::string name = Cut(Trim(boxText), 30);
    TownLookup hit = FindTown(dir, name);
    PlaceCoord c{hit.longitude, hit.latitude};
    switch (field) {
    case PlaceField::Birth:
        rec.birthPlace = name;
        st.birth = c;
        st.birthTown = hit.record;
        break;
    case PlaceField::Event:
        rec.event.place = rec.event2.place = name;
        st.event = st.event2 = c;
        st.eventTown = hit.record;
        break;
    case PlaceField::Residence:
        rec.residence = name;
        st.residence = c;
        st.residenceTown = hit.record;
        break;
    }
}

}  // namespace zori
