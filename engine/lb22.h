#pragma once
// Planetary and lunar theories and the ephemeris driver.
//
// Contract shared with the chart computation: EvalEphemeris writes entries 0..9, 12 and 14
// of the position table (degrees) and leaves the others untouched.
#include <array>
#include <memory>
#include <string>

#include "engine/counting.h"

namespace zori {

struct EclipticPos {
    Ext lon = 0;  // degrees
    Ext lat = 0;  // degrees
};
using PositionTable = std::array<EclipticPos, 17>;  // by object number 0..16

// One entry of the heliocentric table: L, B (radians), R (au); geocentric lambda, beta,
// Delta after ToGeocentric.
struct HelioEntry {
    Ext l = 0, b = 0, r = 0;
};

struct TheoryCache;  // parsed theory files and evaluation scratch (lb22.cpp)

// Engine state: the theory files of one folder and everything one evaluation computes.
// "lb.dat" goes to `outputFolder` (the theory folder when it is empty).
//
// The theory files are parsed once and kept; every evaluation checks each file (size,
// modification time, identity) and parses it again only when it changed, so a file that
// disappears or changes between two evaluations is noticed. With plain evaluation on,
// every operation reads its files record by record and sums in extended precision, exactly
// as the theory prescribes; it is the reference the fast evaluation is tested against.
class Ephemeris {
public:
    explicit Ephemeris(std::string folder, std::string outputFolder = {});
    ~Ephemeris();
    Ephemeris(Ephemeris&&) noexcept;
    Ephemeris& operator=(Ephemeris&&) noexcept;

    const std::string& folder() const { return folder_; }
    const std::string& outputFolder() const { return out_; }
    std::string TheoryPath(const std::string& name) const;
    void SetPlainEvaluation(bool on) { plain_ = on; }
    bool PlainEvaluation() const { return plain_; }

    // Planet series (EvalPlanetSeries): coordinate kind 1 "l", 2 "b", 3 "r" and tau.
    std::array<HelioEntry, 10> helio{};  // by planet number 1..9
    int kind = 1;
    Ext tau = 0;

    // Precession quantities (radians) and Pluto's reference longitude N (degrees).
    Ext eta = 0, bigPi = 3.0521686847819316L, p = 0;
    Ext plutoReference = 0;
    Ext plutoJ2000Lon = 0;      // degrees, last EvalPluto
    Ext plutoPrecessedLon = 0;  // degrees, last PrecessPluto before its quadrant rule

    // Moon (EvalMoon, CorrectNodeAndPerigee).
    Ext moonLon = 0, moonLat = 0, moonDist = 0;  // degrees, degrees, km
    Ext node = 0;     // mean node in radians before CorrectNodeAndPerigee, true node in degrees after
    Ext perigee = 0;  // mean perigee in degrees before, corrected perigee after
    Ext moonD = 0, moonF = 0;  // degrees after EvalMoon, radians after CorrectNodeAndPerigee

    // Driver results kept for "lb.dat".
    Ext nutation = 0;  // delta psi, radians
    Ext sunLon = 0, sunLat = 0;  // radians, from the Sun's own light-time pass

private:
    friend struct TheoryAccess;
    std::string folder_, out_;
    bool plain_ = false;
    std::unique_ptr<TheoryCache> cache_;
};

void EvalPlanetSeries(Ephemeris& e, int n);
void EvalPluto(Ephemeris& e, Ext T);
void PrecessPluto(Ephemeris& e, int n);
void ToGeocentric(Ephemeris& e, int n);
void EvalMoon(Ephemeris& e, Ext jd);
void CorrectNodeAndPerigee(Ephemeris& e, Ext jd);

// Apparent geocentric positions of date for one Julian day (UT, no delta T); rewrites
// "lb.dat". On a file error nothing of the table is changed.
void EvalEphemeris(Ephemeris& engine, PositionTable& table, Ext jd);

// The eleven lines of "lb.dat" for the engine's current state.
std::string FormatLbDat(const Ephemeris& e);

}  // namespace zori
