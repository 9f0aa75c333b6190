#pragma once
// Object classes and the aspect detector. Every aspect the program shows (wheel lines,
// aspect lists, calendars, the natal analysis) is decided here.
#include <cstdint>

#include "aspects/ConfRecord.h"
#include "aspects/tables.h"
#include "engine/counting.h"

namespace zori {

// Object numbers: 0 Pluto .. 9 Sun, 10 and 11 the cyclic points, 12/13 true/mean node,
// 14/15 corrected/mean apogee, 16 Chiron, 17-20 lots, 20 + k cusp k (21 Ascendant, 30 MC).
// Classes: 0-11 the same number, nodes 13, apogees 14, Chiron 15, lots 16, Ascendant 17,
// MC 18, any other number 19. Class 12 is never produced.
int ObjectClass(int object);

// One object as the detector sees it: number, longitude (degrees) and speed (degrees per
// step, signed).
struct AspectBody {
    int object = 0;
    Ext longitude = 0;
    Ext speed = 0;
};

struct AspectResult {
    std::int32_t aspect = -1;  // index 0..64, or -1 when none
    std::int32_t motion = 0;   // +1 the separation grows, -1 it shrinks
    std::int32_t phase = 0;    // +1 applying, -1 separating, 0 without an aspect
    bool operator==(const AspectResult&) const = default;
};

// The first aspect of `record` (in index order, enabled ones only) whose orb admits the
// separation of a and b. Orbs of aspects 0, 2, 3, 4 and 6 come from `tables.pairOrbs`, the
// others from `record`; the switches ApplyingOn, SeparatingOn, SecondChartCount and
// DetectorMode from `conf`. Without an aspect, phase is 0 and motion is still the sign of the
// separation's change (0 for opposite cusps, which are left out before the search).
AspectResult FindAspect(const AspectBody& a, const AspectBody& b, const AspectTable& record,
                        const OrbTables& tables, const ConfRecord& conf);

}  // namespace zori
