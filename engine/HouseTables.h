#pragma once
// The flat chart tables of a cast chart and the house-dependent tables built from them:
// which sign and house each object stands in, and which objects rule which houses.
#include <array>

#include "engine/counting.h"

namespace zori {

inline constexpr int kChartEntries = 133;  // positions and speeds by object number
inline constexpr int kMaxObjects = 121;    // rows of the per-object house tables
inline constexpr Ext kNoMotion = 360;      // speed of the lots

// One set of chart tables: the working set and every snapshot have this shape.
struct ChartTables {
    std::array<Ext, kChartEntries> positions{};
    std::array<Ext, kChartEntries> speeds{};
    std::array<Ext, 13> natalCusps{};  // 1..12; [0] unused
    std::array<Ext, 13> localCusps{};
    std::array<int, kChartEntries> index{};
};

struct HouseTables {
    std::array<int, kMaxObjects> ObjectSign{};                   // 1..12 per object
    std::array<std::array<int, kMaxObjects>, 13> SignMembers{};  // [sign][object] = 1
    std::array<int, 13> CuspSign{};                              // [cusp]
    std::array<std::array<int, 13>, 13> SignCusps{};             // [sign]: cusps, ended by -1
    std::array<std::array<int, kMaxObjects>, 13> HouseMembers{}; // [house]: objects, ended by -1
    std::array<std::array<int, 13>, kMaxObjects> ObjectHouses{}; // [object][0] house, [h] signs ruled
    std::array<std::array<int, 12>, 13> HouseRulers{};           // [house][object 0..9; 10 = object 15]
    std::array<int, 13> CuspHouses{};                            // [natal cusp]: house it lies in
};

// Rulers of signs 1..12 and the second rulers that count only while retrograde (-1: none).
extern const int kSignRuler[13];
extern const int kSignSecondRuler[13];

int SignOf(Ext longitude);  // 1..12

// One variant of the house tables for objects 0..n: houses from `houseCusps`, and the cusps of
// `placedCusps` (the natal ones) placed into those houses.
void BuildHouseTables(int n, const std::array<Ext, 13>& houseCusps, const std::array<Ext, 13>& placedCusps,
                      const std::array<Ext, kChartEntries>& positions, const std::array<Ext, kChartEntries>& speeds,
                      HouseTables& out);

// +1 by day, -1 by night, from the Ascendant and the Sun.
int DayNightSign(Ext ascendant, Ext sun);

// Objects 17..20, the four lots, from the natal Ascendant, with speed 360 (no motion).
void AddLots(ChartTables& t, int dayNight);

}  // namespace zori
