#pragma once
// The chart wheel: rings, signs, cusps, house numbers, object glyphs in their slots,
// conjunction ellipses, aspect lines, star and galaxy marks, the legend and the header.
// Drawn from scratch at every paint through the Canvas interface (no Qt here), in the
// program's own pixels; the paint box scales the picture to its size.
#include <array>
#include <string>

#include "aspects/ConfRecord.h"
#include "aspects/tables.h"
#include "display/Canvas.h"
#include "display/SlotLayout.h"
#include "engine/HouseTables.h"
#include "engine/chart.h"
#include "engine/counting.h"
#include "engine/lb22.h"
#include "stores/DataRecord.h"

namespace zori::display {

inline constexpr int kWheelEntries = 33;   // objects 0..20, cusps 1..12 as entries 21..32
inline constexpr int kWheelObjects = 21;   // objects 0..20
using zori::kGalaxyCount;  // 132
using zori::kStarCount;    // 96
inline constexpr int kStateEntries = 101;  // per-object tables of the working state
// The picture's size in the program's pixels: the chart area beside the data panel.
inline constexpr int kWheelWidth = 612;
inline constexpr int kWheelHeight = 567;

// Everything one paint reads. Filled by the window from the chart on show; the pointers must
// be set and stay valid during the paint.
struct WheelInput {
    // Working positions and speeds: objects 0..20, cusps of the displayed set as 21..32.
    std::array<Ext, kWheelEntries> positions{};
    std::array<Ext, kWheelEntries> speeds{};
    std::array<Ext, 13> cusps{};  // displayed cusp set, 1..12
    // The second chart (transits, progressions, returns), read in two-chart mode only.
    std::array<Ext, kWheelObjects> secondPositions{};
    std::array<Ext, kWheelObjects> secondSpeeds{};

    // Header: the chart record shown, the place on show and its coordinates.
    DataRecord record;
    bool natalSelected = true;  // LNatal fuchsia: the birth place is shown, else the residence
    Ext latitude = 0;
    Ext longitude = 0;
    int houseSystem = 1;        // 0..3, shown by its name in the house-system box
    bool dayFlag = true;        // the chart computation's day flag: the Sun above the horizon

    std::array<EclipticPos, kStarCount> stars{};
    std::array<EclipticPos, kGalaxyCount> galaxies{};
    std::array<Ext, kGalaxyCount> galaxyThird{};  // third value of each galaxy record

    const ConfRecord* conf = nullptr;
    const OrbTables* tables = nullptr;
    const SlotLayout* layout = nullptr;
    Colour backColour = kWhite;
    int width = kWheelWidth;  // the picture's width: header texts are kept inside it
};

// A slot: set 0..2 and the slot's own index in the file (1..count); set -1 = none.
struct SlotRef {
    int set = -1;
    int index = 0;
    bool operator==(const SlotRef&) const = default;
};

// One set of slots as a paint sees it: sorted by longitude (placer frame), with each
// position's own slot index and occupant.
struct WorkingSlots {
    std::array<Ext, kSlotEntries> angle{};
    std::array<int, kSlotEntries> index{};
    std::array<int, kSlotEntries> occupant{};  // object + 100 * chart, or -1
    std::array<int, 14> firstOfSign{};          // sorted position of sign 1..12's first slot; [13] = count + 1
    int count = 0;
};

// The wheel's working state, kept by the window between paints: other views read the end
// points, the slots and the aspect table of the last paint.
struct WheelState {
    std::string rotationCaption;  // caption of Brotation, cp1251
    Ext refAngle = 0;

    // Positions as the placer sees them (mirrored when Rotation = -1), sorted lists and ranks;
    // [0] natal, [1] second chart.
    std::array<std::array<Ext, kStateEntries>, 2> frame{};
    std::array<std::array<int, kStateEntries>, 2> sorted{};  // objects in ascending order
    std::array<std::array<int, kStateEntries>, 2> rank{};    // position of each object in `sorted`
    std::array<int, 2> sortedCount{};

    std::array<WorkingSlots, kSlotSets> working{};
    // Sorted positions of the overflow lists: set 0 slots near Radius4, set 2 slots.
    std::array<int, kSlotEntries> overflow0{};
    std::array<int, kSlotEntries> overflow2{};
    int overflow0Count = 0;
    int overflow2Count = 0;

    // Objects of each sector in placing order, ended by -1: [chart][sector 1..12][...].
    std::array<std::array<std::array<int, kWheelObjects + 1>, 13>, 2> sectorObjects{};

    std::array<std::array<SlotRef, kStateEntries>, 2> slotOf{};
    std::array<std::array<Point, kStateEntries>, 2> tickPoint{};    // at Radius4
    std::array<std::array<Point, kStateEntries>, 2> aspectPoint{};  // at Radius5 - 2
    std::array<std::array<bool, kStateEntries>, 2> hasPoints{};

    // Conjunction groups: group[B][D] = D belongs to B's group.
    std::array<std::array<bool, kWheelObjects>, kWheelObjects> group{};

    // Aspect numbers between the planets (0..9), the mean apogee (10) and the mean node
    // (11); -1 = none. Kept across paints for the character profile.
    std::array<std::array<int, 12>, 12> aspectTable{};

    WheelState();
};

// Fills the chart part of the input: working positions and speeds 0..20 with the displayed
// cusps as entries 21..32 and as the cusp set, the day flag, and the star and galaxy places
// with the galaxies' mark values.
void FillWheelChart(WheelInput& in, const ChartTables& working, const std::array<Ext, 13>& shownCusps,
                    const ChartPositions& computed, const GalaxyCatalogue& galaxies);

// The caption of Brotation for a Rotation value: "вращение+" for 1, "вращение-" otherwise.
std::string RotationCaption(int rotation);
// Brotation's click: toggles the caption and Rotation; the caller repaints.
void BrotationClick(WheelState& state, ConfRecord& conf);

// The paint. `in.conf`, `in.tables` and `in.layout` must be set.
void PBChartPaint(Canvas& canvas, const WheelInput& in, WheelState& state);

// --- pieces the paint is built from, open for tests ---

// The objects drawn on the wheel: 0..9, 13 and 15.
bool IsWheelObject(int object);
// Which entries (0..26) the legend shows.
bool LegendShows(int entry, const ObjectOrbs& orbs);
// The day-ruler glyph numbers (objects) of a day number; second -1 when there is none.
std::array<int, 2> DayRulers(int dayNumber);
// The header's coordinate text of one value: "+55°45'" (cp1251).
std::string CoordinateText(Ext value);
// The name of a house system as the house-system box shows it (cp1251).
std::string HouseSystemName(int system);

}  // namespace zori::display
