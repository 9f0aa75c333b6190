#pragma once
// The galaxy catalogue: "galaxy.dta" (132 entries of three extended values: RA hours.MM and
// Dec +-degrees.MM for the equinox 1950, a mark value) and "galnames.dta" (132 names).
#include <array>
#include <string>

#include "engine/counting.h"

namespace zori {

inline constexpr int kGalaxyCount = 132;
inline constexpr std::size_t kGalaxyRecordSize = kGalaxyCount * 30;         // 3960
inline constexpr std::size_t kGalaxyNamesRecordSize = kGalaxyCount * 256;   // 33,792
inline constexpr Ext kGalaxyMarkThreshold = 0.59L;  // the wheel marks entries above it

struct GalaxyEntry {
    Ext ra = 0;    // hours.MM: hours + frac / 0.6
    Ext dec = 0;   // +-degrees.MM
    Ext mark = 0;  // magnitude-like value
};

struct GalaxyCatalogue {
    std::array<GalaxyEntry, kGalaxyCount> entries{};
    std::array<std::string, kGalaxyCount> names;  // cp1251
};

// Reads both files from the folder; a missing or short file raises IoError.
void LoadGalaxyCatalogue(GalaxyCatalogue& c, const std::string& dir);

// hours.MM or degrees.MM to decimal units (the sign applies to the whole value).
Ext UnpackMinutes(Ext packed);

}  // namespace zori
