#pragma once
// The window's layout and mode record, "conf.rec": 65 little-endian 32-bit words, the last
// eight of which hold the default town as a short string of capacity 31. Read at start-up,
// written when the program is left through "Выход".
#include <cstdint>
#include <string>

#include "engine/zfile.h"

namespace zori {

inline constexpr std::size_t kConfRecordSize = 260;
inline constexpr std::size_t kConfWordCount = 57;          // words at offsets 0..224
inline constexpr std::size_t kDefaultTownOffset = 228;
inline constexpr std::size_t kDefaultTownCapacity = 31;

// Words without a name of their own are called WordNNN after their byte offset; the comment
// says who uses them.
struct ConfRecord {
    std::int32_t CentreXBase = 0;          // 0   wheel centre x base
    std::int32_t ChartWidth = 0;           // 4   wheel width used to place the centre
    std::int32_t CentreY = 0;              // 8   wheel centre y
    std::int32_t BusyFlag = 0;             // 12  the program fills the data fields itself
    std::int32_t CurrentFile = 0;          // 16  chart database: file number of the chart on show
    std::int32_t CurrentRecord = 0;        // 20  chart database: record within that file
    std::int32_t Rotation = 0;             // 24  +1 / -1 wheel orientation
    std::int32_t BirthPlaceFocus = 0;      // 28
    std::int32_t EventPlaceFocus = 0;      // 32
    std::int32_t ResidencePlaceFocus = 0;  // 36
    std::int32_t Word040 = 0;              // 40  mode word
    std::int32_t UnsavedFlag = 0;          // 44  data fields changed since stored or cast
    std::int32_t Word048 = 0;              // 48  mode word
    std::int32_t ApplyingOn = 0;           // 52  1 = applying aspects are detected
    std::int32_t SeparatingOn = 0;         // 56  1 = separating aspects are detected
    std::int32_t KeepAsNatal = 0;          // 60  a cast chart also replaces the natal snapshot
    std::int32_t CurrentEntry = 0;         // 64  1-based position in the name file
    std::int32_t Word068 = 0;              // 68  forecast state
    std::int32_t Word072 = 0;              // 72  forecasting word
    std::int32_t Word076 = 0;              // 76  forecasting word
    std::int32_t Word080 = 0;              // 80  forecast state
    std::int32_t SecondInnerBand = 0;      // 84  second chart glyphs on the inner slot band
    std::int32_t SecondChartCount = 0;     // 88  > 0 while a forecast ring is on show
    std::int32_t Word092 = 0;              // 92  mode word
    std::int32_t Word096 = 0;              // 96  mode word
    std::int32_t Word100 = 0;              // 100 mode word, 1 on exit
    std::int32_t DetectorMode = 0;         // 104 1 = the aspect calendars' detector mode
    std::int32_t HoraryMode = 0;           // 108 1 = the horary chart database is in use
    std::int32_t Word112 = 0;              // 112 return chart 1
    std::int32_t Word116 = 0;              // 116 return chart 2
    std::int32_t Word120 = 0;              // 120 set by the theme button, not read
    std::int32_t SecondChartOn = 0;        // 124 1 while a second chart is shown
    std::int32_t Word128 = 0;              // 128 carried unchanged
    std::int32_t Word132 = 0;              // 132 carried unchanged
    std::int32_t StarMarksOn = 0;          // 136 fixed-star marks on the wheel
    std::int32_t GalaxyMarksOn = 0;        // 140 galaxy marks on the wheel
    std::int32_t Word144 = 0;              // 144 carried unchanged
    std::int32_t Word148 = 0;              // 148 forecasting word
    std::int32_t Word152 = 0;              // 152 size word of the secondary drawings
    std::int32_t Word156 = 0;              // 156 legend font size
    std::int32_t GlyphWidth = 0;           // 160 glyph cell width
    std::int32_t GlyphHeight = 0;          // 164 glyph cell height
    std::int32_t SlotDX = 0;               // 168
    std::int32_t TextDX = 0;               // 172
    std::int32_t SignDX = 0;               // 176
    std::int32_t SlotDY = 0;               // 180 forced to 8 at start-up
    std::int32_t HouseDY = 0;              // 184
    std::int32_t TextDY = 0;               // 188
    std::int32_t Word192 = 0;              // 192 carried unchanged
    std::int32_t LegendX = 0;              // 196 x of the legend column
    std::int32_t Radius1 = 0;              // 200 outermost ring
    std::int32_t Radius2 = 0;              // 204
    std::int32_t Radius3 = 0;              // 208
    std::int32_t Radius4 = 0;              // 212
    std::int32_t Radius5 = 0;              // 216 innermost ring
    std::int32_t Word220 = 0;              // 220 carried unchanged
    std::int32_t NatalSelected = 0;        // 224 1 = natal place selected, 0 = local
    std::string DefaultTown;               // 228 cp1251, at most 31 characters

    // The word at a byte offset 0, 4, ..., 224 (other offsets raise std::out_of_range).
    std::int32_t& At(std::size_t offset);
    std::int32_t At(std::size_t offset) const;

    bool operator==(const ConfRecord&) const = default;
};

// The name of the word at a byte offset ("ApplyingOn", "Word040", ...), or "" if none.
const char* ConfWordName(std::size_t offset);
// Byte offset of a named word, or -1.
int ConfWordOffset(const std::string& name);

Bytes EncodeConfRecord(const ConfRecord& c);
ConfRecord DecodeConfRecord(const Bytes& b, const std::string& file = "conf.rec");
ConfRecord LoadConfRecord(const std::string& path);
void WriteConfRecord(const std::string& path, const ConfRecord& c);

// The exit sequence: resets the mode words so that the next start-up begins in a neutral
// mode. `localSelected` is true when the local variant is the selected one.
void ResetModeWordsForExit(ConfRecord& c, bool localSelected);

}  // namespace zori
