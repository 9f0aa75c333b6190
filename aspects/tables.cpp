#include "aspects/tables.h"

namespace zori {

namespace {

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

Bytes ReadRecord0(const std::string& path, std::size_t size) { return RecordFile(path, size).read(0); }

void WriteRecord0(const std::string& path, std::size_t size, const Bytes& rec) {
    RecordFile(path, size).create({rec});
}

}  // namespace

std::string MinorFraction(const std::string& text) {
    auto eq = text.find('=');
    return Trim(eq == std::string::npos ? text : text.substr(0, eq));
}

std::string MinorAngle(const std::string& text) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq + 1 >= text.size()) return {};
    return Trim(text.substr(eq + 1, text.size() - 1 - (eq + 1)));
}

int MinorNameIndex(int aspect) {
    if (aspect >= 7 && aspect <= 29) return aspect - 7;
    if (aspect >= 30 && aspect <= 51) return aspect - 7;   // 23..44
    if (aspect >= 52 && aspect <= 64) return aspect - 6;   // 46..58
    return -1;
}

// ---- ObjectOrbs ---------------------------------------------------------------------------

Bytes EncodeObjectOrbs(const ObjectOrbs& t) {
    RecordWriter w;
    for (const auto& c : t.cls) w.f64(c.applying).f64(c.separating);
    for (const auto& c : t.cls) w.u8(c.applyingOn).u8(c.separatingOn);
    return w.take();
}

ObjectOrbs DecodeObjectOrbs(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    ObjectOrbs t;
    for (auto& c : t.cls) {
        c.applying = r.f64();
        c.separating = r.f64();
    }
    for (auto& c : t.cls) {
        c.applyingOn = r.u8();
        c.separatingOn = r.u8();
    }
    return t;
}

// ---- PairOrbs -----------------------------------------------------------------------------

Bytes EncodePairOrbs(const PairOrbs& t) {
    RecordWriter w;
    for (const auto& row : t.v)
        for (double x : row) w.f64(x);
    return w.take();
}

PairOrbs DecodePairOrbs(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    PairOrbs t;
    for (auto& row : t.v)
        for (double& x : row) x = r.f64();
    return t;
}

// ---- AspectTable --------------------------------------------------------------------------

Bytes EncodeAspectTable(const AspectTable& t) {
    RecordWriter w;
    for (Ext x : t.orb) w.ext(x);
    for (auto x : t.inUse) w.i32(x);
    for (auto x : t.colour) w.i32(x);
    return w.take();
}

AspectTable DecodeAspectTable(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    AspectTable t;
    for (Ext& x : t.orb) x = r.ext();
    for (auto& x : t.inUse) x = r.i32();
    for (auto& x : t.colour) x = r.i32();
    return t;
}

// ---- AspectAngles -------------------------------------------------------------------------

Bytes EncodeAspectAngles(const AspectAngles& t) {
    RecordWriter w;
    for (Ext x : t.angle) w.ext(x);
    return w.take();
}

AspectAngles DecodeAspectAngles(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    AspectAngles t;
    for (Ext& x : t.angle) x = r.ext();
    return t;
}

// ---- MinorNames ---------------------------------------------------------------------------

Bytes EncodeMinorNames(const MinorNames& t) {
    RecordWriter w;
    for (const auto& s : t.text) w.str(s, kMinorNameCapacity);
    return w.take();
}

MinorNames DecodeMinorNames(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    MinorNames t;
    for (auto& s : t.text) s = r.str(kMinorNameCapacity);
    return t;
}

// ---- BackColour ---------------------------------------------------------------------------

Bytes EncodeBackColour(const BackColour& t) {
    RecordWriter w;
    w.i32(t.colour);
    return w.take();
}

BackColour DecodeBackColour(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    return BackColour{r.i32()};
}

// ---- files --------------------------------------------------------------------------------

ObjectOrbs LoadObjectOrbs(const std::string& path) {
    return DecodeObjectOrbs(ReadRecord0(path, kObjectOrbsSize), path);
}
void WriteObjectOrbs(const std::string& path, const ObjectOrbs& t) {
    WriteRecord0(path, kObjectOrbsSize, EncodeObjectOrbs(t));
}
PairOrbs LoadPairOrbs(const std::string& path) { return DecodePairOrbs(ReadRecord0(path, kPairOrbsSize), path); }
void WritePairOrbs(const std::string& path, const PairOrbs& t) {
    WriteRecord0(path, kPairOrbsSize, EncodePairOrbs(t));
}
AspectTable LoadAspectTable(const std::string& path) {
    return DecodeAspectTable(ReadRecord0(path, kAspectTableSize), path);
}
void WriteAspectTable(const std::string& path, const AspectTable& t) {
    WriteRecord0(path, kAspectTableSize, EncodeAspectTable(t));
}
AspectAngles LoadAspectAngles(const std::string& path) {
    return DecodeAspectAngles(ReadRecord0(path, kAspectAnglesSize), path);
}
void WriteAspectAngles(const std::string& path, const AspectAngles& t) {
    WriteRecord0(path, kAspectAnglesSize, EncodeAspectAngles(t));
}
MinorNames LoadMinorNames(const std::string& path) {
    return DecodeMinorNames(ReadRecord0(path, kMinorNamesSize), path);
}
void WriteMinorNames(const std::string& path, const MinorNames& t) {
    WriteRecord0(path, kMinorNamesSize, EncodeMinorNames(t));
}
BackColour LoadBackColour(const std::string& path) {
    return DecodeBackColour(ReadRecord0(path, kBackColourSize), path);
}
void WriteBackColour(const std::string& path, const BackColour& t) {
    WriteRecord0(path, kBackColourSize, EncodeBackColour(t));
}

int LoadHouseSystem(const std::string& path) {
    auto lines = ReadTextLines(path);
    std::size_t k = 0;
    while (k < lines.size() && Trim(lines[k]).empty()) ++k;
    if (k == lines.size()) throw IoError(path, "read", "no house system number");
    long long n = StrToInt(Trim(lines[k]));
    if (n < 0 || n >= kHouseSystemChoices)
        throw IoError(path, "read", "house system " + std::to_string(n) + " is not 0 to 3");
    return static_cast<int>(n);
}

void WriteHouseSystem(const std::string& path, int system) {
    if (system < 0 || system >= kHouseSystemChoices)
        throw IoError(path, "write", "house system " + std::to_string(system) + " is not 0 to 3");
    WriteTextLines(path, {std::to_string(system)});
}

}  // namespace zori
