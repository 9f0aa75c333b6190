#pragma once
// The wheel's glyph slot layout "arcxy600.dta": three bands of precomputed glyph positions in
// the object ring, so that the paint places glyphs by table instead of testing for
// collisions. Qt-free; the generator in tools/arcxy600 builds the shipped file with
// BuildSlotLayout from the default "conf.rec".
#include <array>
#include <cstdint>
#include <string>

#include "aspects/ConfRecord.h"
#include "engine/counting.h"
#include "engine/zfile.h"

namespace zori::display {

inline constexpr int kSlotSets = 3;
inline constexpr int kSlotCapacity = 400;     // used entries 1..count
inline constexpr int kSlotEntries = 401;      // entry 0 unused
inline constexpr std::size_t kSlotLayoutSize = 21666;
inline constexpr const char* kSlotLayoutFile = "arcxy600.dta";

// Width of the data panel beside the wheel; the wheel centre is placed from it at start-up.
inline constexpr int kDataPanelWidth = 185;
// The object glyph cell a slot stands for: the rectangle (x, y, x + 14, y + 20) is filled
// before the glyph is drawn.
inline constexpr int kGlyphCellWidth = 14;
inline constexpr int kGlyphCellHeight = 20;

// One band. Angles are degrees in the wheel's own frame (0 at the reference point left of the
// centre, counterclockwise); (x[i], y[i]) is the top-left of slot i's glyph cell.
struct SlotSet {
    std::array<Ext, kSlotEntries> angle{};
    std::array<std::int32_t, kSlotEntries> x{};
    std::array<std::int32_t, kSlotEntries> y{};
    std::int32_t count = 0;
    bool operator==(const SlotSet&) const = default;
};

// Set 1 is the main band (next to the sign ring), set 2 the middle overflow band, set 0 the
// innermost band (overflow, and the second chart's band).
struct SlotLayout {
    std::array<SlotSet, kSlotSets> sets{};
    bool operator==(const SlotLayout&) const = default;
};

// `CentreX` of the wheel: CentreXBase - round(ChartWidth / 2) - the data panel's width.
int WheelCentreX(const ConfRecord& conf, int dataPanelWidth = kDataPanelWidth);

Bytes EncodeSlotLayout(const SlotLayout& s);
// Raises IoError naming `file` for a short record or a count outside 0..400.
SlotLayout DecodeSlotLayout(const Bytes& b, const std::string& file = kSlotLayoutFile);
SlotLayout LoadSlotLayout(const std::string& path);
void WriteSlotLayout(const std::string& path, const SlotLayout& s);

// The three bands for the ring radii and glyph cell of `conf`: the cells of every slot lie in
// the ring between Radius4 and Radius3, and no two cells of any sets overlap. The innermost
// band's reference points (slot + (SlotDX, 8)) lie within Radius4 + GlyphHeight of the centre,
// so that the whole band serves as the inner overflow list.
SlotLayout BuildSlotLayout(const ConfRecord& conf, int dataPanelWidth = kDataPanelWidth);

// What a placed glyph covers from its slot's top-left: the filled cell and the drawn
// retrograde mark beside it (x from SignDX + 3, TextDX + 2 wide; y from TextDY, 7 high).
struct Footprint {
    int width = kGlyphCellWidth;
    int height = kGlyphCellHeight;
};
Footprint GlyphFootprint(const ConfRecord& conf);

// True when the footprints of glyphs in the two slots overlap.
bool CellsOverlap(int x1, int y1, int x2, int y2, Footprint f = {});

}  // namespace zori::display
