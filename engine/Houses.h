#pragma once
// House systems: the twelve cusps from RAMC, latitude and obliquity.
// Systems: 0 Koch, 1 Placidus, 2 equal houses from the MC, 3 equal houses from the Ascendant.
#include <array>
#include <optional>

#include "engine/counting.h"

namespace zori {

// The obliquity of the ecliptic with the functions the house formulas use.
struct Obliquity {
    Ext eps = 0;  // radians
    Ext sinEps = 0;
    Ext cosEps = 1;
    Ext tanEps = 0;
    static Obliquity FromRadians(Ext eps);
};

// Cusp longitudes in degrees, index 1..12 (index 0 unused). Cusp 1 is the Ascendant,
// cusp 10 the MC, cusp k + 6 = cusp k + 180.
using CuspTable = std::array<Ext, 13>;

enum HouseSystem : int { kKoch = 0, kPlacidus = 1, kEqualFromMC = 2, kEqualFromAsc = 3 };

// Ecliptic longitude (radians) of the meridian for RAMC (radians).
Ext MCFromRAMC(const Obliquity& o, Ext ramc);
// Right ascension (radians) of the ecliptic longitude lambda (radians).
Ext RAFromLongitude(const Obliquity& o, Ext lambda);
// Longitude (degrees) rising when the sidereal angle is theta, placed relative to the MC of R.
Ext AscendantFor(const Obliquity& o, Ext phi, Ext ramc, Ext theta);
// RAMC (radians) at which the longitude lambda (degrees) rises; empty when no RAMC makes it
// rise (a circumpolar point inside the polar circles).
std::optional<Ext> RAMCForAscendant(const Obliquity& o, Ext phi, Ext lambdaDeg);

// Koch cusps. Returns false when the MC's declination circle does not meet the horizon; the
// table then holds the equal houses from the Ascendant.
bool KochCusps(const Obliquity& o, CuspTable& table, Ext phi, Ext ramc);
// Placidus cusps from the Koch table. Returns false when some cusp has no Placidus solution
// (or the iteration reaches its bound); the table then holds the equal houses from the
// Ascendant.
bool PlacidusCusps(const Obliquity& o, const CuspTable& koch, CuspTable& table, Ext phi);
// Equal cusps from the MC (system 2) or from the Ascendant (system 3).
void EqualCusps(const Obliquity& o, int system, CuspTable& table, Ext phi, Ext ramc);

// The calling order: Koch first, then Placidus from the Koch table (system 1) or the equal
// houses on it (systems 2 and 3). phi is the (geocentric) latitude in radians.
CuspTable ComputeCusps(const Obliquity& o, int system, Ext phi, Ext ramc);

// The Placidus iteration stops when the correction of right ascension is below 0.1";
// a stop at 0.01 degree would leave cusps up to about 40" off at 60 degrees of latitude.
inline constexpr Ext kPlacidusStopDeg = 0.1L / 3600;
inline constexpr int kPlacidusMaxSteps = 200;

}  // namespace zori
