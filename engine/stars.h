#pragma once
// The built-in catalogue of 96 fixed stars, epoch and equinox 1975.0 (generated from
// data/stars.tsv by tools/stars).
#include "engine/counting.h"

namespace zori {

inline constexpr int kStarCount = 96;

struct StarRecord {
    Ext ra;         // hours.MMSS (minutes the first two decimals, then seconds with fraction)
    Ext raChange;   // seconds of time per year
    Ext dec;        // +-degrees.MMSS, the sign applying to the whole value
    Ext decChange;  // seconds of arc per year
};

extern const StarRecord kStarCatalogue[kStarCount];
extern const char* const kStarNames[kStarCount];  // cp1251

}  // namespace zori
