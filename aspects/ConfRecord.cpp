#include "aspects/ConfRecord.h"

#include <stdexcept>

namespace zori {

namespace {

struct WordSlot {
    const char* name;
    std::int32_t ConfRecord::*member;
};

#define ZORI_WORD(n) WordSlot{#n, &ConfRecord::n}
// In file order: entry k is the word at byte offset 4k.
constexpr WordSlot kWords[] = {
    ZORI_WORD(CentreXBase), ZORI_WORD(ChartWidth), ZORI_WORD(CentreY), ZORI_WORD(BusyFlag),
    ZORI_WORD(CurrentFile), ZORI_WORD(CurrentRecord), ZORI_WORD(Rotation), ZORI_WORD(BirthPlaceFocus),
    ZORI_WORD(EventPlaceFocus), ZORI_WORD(ResidencePlaceFocus), ZORI_WORD(Word040), ZORI_WORD(UnsavedFlag),
    ZORI_WORD(Word048), ZORI_WORD(ApplyingOn), ZORI_WORD(SeparatingOn), ZORI_WORD(KeepAsNatal),
    ZORI_WORD(CurrentEntry), ZORI_WORD(Word068), ZORI_WORD(Word072), ZORI_WORD(Word076),
    ZORI_WORD(Word080), ZORI_WORD(SecondInnerBand), ZORI_WORD(SecondChartCount), ZORI_WORD(Word092),
    ZORI_WORD(Word096), ZORI_WORD(Word100), ZORI_WORD(DetectorMode), ZORI_WORD(HoraryMode),
    ZORI_WORD(Word112), ZORI_WORD(Word116), ZORI_WORD(Word120), ZORI_WORD(SecondChartOn),
    ZORI_WORD(Word128), ZORI_WORD(Word132), ZORI_WORD(StarMarksOn), ZORI_WORD(GalaxyMarksOn),
    ZORI_WORD(Word144), ZORI_WORD(Word148), ZORI_WORD(Word152), ZORI_WORD(Word156),
    ZORI_WORD(GlyphWidth), ZORI_WORD(GlyphHeight), ZORI_WORD(SlotDX), ZORI_WORD(TextDX),
    ZORI_WORD(SignDX), ZORI_WORD(SlotDY), ZORI_WORD(HouseDY), ZORI_WORD(TextDY),
    ZORI_WORD(Word192), ZORI_WORD(LegendX), ZORI_WORD(Radius1), ZORI_WORD(Radius2),
    ZORI_WORD(Radius3), ZORI_WORD(Radius4), ZORI_WORD(Radius5), ZORI_WORD(Word220),
    ZORI_WORD(NatalSelected),
};
#undef ZORI_WORD
static_assert(std::size(kWords) == kConfWordCount);
static_assert(kConfWordCount * 4 == kDefaultTownOffset);
static_assert(kDefaultTownOffset + 1 + kDefaultTownCapacity == kConfRecordSize);

const WordSlot& SlotAt(std::size_t offset) {
    if (offset % 4 != 0 || offset / 4 >= kConfWordCount)
        throw std::out_of_range("conf.rec has no word at offset " + std::to_string(offset));
    return kWords[offset / 4];
}

}  // namespace

std::int32_t& ConfRecord::At(std::size_t offset) { return this->*SlotAt(offset).member; }
std::int32_t ConfRecord::At(std::size_t offset) const { return this->*SlotAt(offset).member; }

const char* ConfWordName(std::size_t offset) {
    if (offset % 4 != 0 || offset / 4 >= kConfWordCount) return "";
    return kWords[offset / 4].name;
}

int ConfWordOffset(const std::string& name) {
    for (std::size_t k = 0; k < kConfWordCount; ++k)
        if (name == kWords[k].name) return static_cast<int>(4 * k);
    return -1;
}

Bytes EncodeConfRecord(const ConfRecord& c) {
    RecordWriter w;
    for (const auto& s : kWords) w.i32(c.*s.member);
    w.str(c.DefaultTown, kDefaultTownCapacity);
    return w.take();
}

ConfRecord DecodeConfRecord(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    ConfRecord c;
    for (const auto& s : kWords) c.*s.member = r.i32();
    c.DefaultTown = r.str(kDefaultTownCapacity);
    return c;
}

ConfRecord LoadConfRecord(const std::string& path) {
    return DecodeConfRecord(RecordFile(path, kConfRecordSize).read(0), path);
}

void WriteConfRecord(const std::string& path, const ConfRecord& c) {
    RecordFile(path, kConfRecordSize).create({EncodeConfRecord(c)});
}

void ResetModeWordsForExit(ConfRecord& c, bool localSelected) {
    c.BusyFlag = 1;
    c.Rotation = 1;
    c.BirthPlaceFocus = c.EventPlaceFocus = c.ResidencePlaceFocus = 0;
    c.Word040 = c.Word048 = c.Word068 = c.Word080 = c.Word092 = c.Word096 = 0;
    c.UnsavedFlag = 0;
    c.KeepAsNatal = 1;
    c.Word072 = c.Word076 = 0;
    c.SecondInnerBand = 0;
    c.SecondChartCount = 0;
    c.Word100 = 1;
    c.DetectorMode = 0;
    c.HoraryMode = 0;
    c.Word112 = c.Word116 = 0;
    c.SecondChartOn = 0;
    c.NatalSelected = localSelected ? 0 : 1;
}

}  // namespace zori
