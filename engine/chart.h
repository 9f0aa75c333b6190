#pragma once
// The computed chart: moment, sidereal time, obliquity, positions and speeds of objects 0..16,
// cusps of the birth place and of the residence, day flag and significators, and the
// ecliptic places of the star and galaxy catalogues.
#include <array>
#include <functional>

#include "engine/Houses.h"
#include "engine/chiron.h"
#include "engine/counting.h"
#include "engine/galaxies.h"
#include "engine/lb22.h"
#include "engine/stars.h"
#include "stores/DataRecord.h"

namespace zori {

struct GeoPlace {
    Ext lon = 0;  // degrees, east positive
    Ext lat = 0;  // degrees, north positive
};

struct ChartPositions {
    Ext jd = 0;  // UT of the (corrected) birth moment
    int year = 0, month = 0, day = 0, dayOfYear = 0, leap = 0;
    Ext ut = 0;            // hours of UT
    Ext jd2 = 0, ut2 = 0;  // the event moment
    Ext days = 0;          // jd - 2415020.5
    Ext t1900 = 0;         // days / 36525
    Ext s0 = 0;            // sidereal time at Greenwich at 0h UT, hours
    Ext lst = 0;           // local sidereal time of the birth place, hours
    Obliquity obliquity;
    Ext phiPrime = 0;      // geocentric latitude of the birth place, radians
    PositionTable positions{};  // longitude [0, 360), latitude, degrees
    PositionTable speeds{};     // change over 0.1 day; longitude wrapped into (-180, 180]
    CuspTable cusps{};
    CuspTable localCusps{};
    bool dayFlag = true;
    int significators[2] = {6, 8};
    std::array<EclipticPos, kStarCount> stars{};
    std::array<EclipticPos, kGalaxyCount> galaxies{};
};

// Everything a cast reads besides its record: the ephemeris (through `positions`, which
// UseEphemeris binds to EvalEphemeris), the Chiron tables, the galaxy catalogue, the house
// system and the time-correction switch (on from start-up).
struct ChartContext {
    Ephemeris* ephemeris = nullptr;
    std::function<void(PositionTable&, Ext)> positions;
    ChironTables chiron;
    GalaxyCatalogue galaxies;
    int houseSystem = kKoch;
    bool timeCorrection = true;
};

// Binds the context to the ephemeris (engine/chart_ephemeris.cpp).
void UseEphemeris(ChartContext& ctx, Ephemeris& e);
// Loads "chiron.dta", "chironx.dta" (optional), "galaxy.dta" and "galnames.dta".
void LoadChartCatalogues(ChartContext& ctx, const std::string& dir);

Ext GeocentricLatitude(Ext latDeg);  // degrees
Ext MeanObliquity(int year);         // radians
// Greenwich sidereal time at 0h UT of the day, hours [0, 24].
Ext SiderealTimeAt0h(Ext days, Ext t1900);
void EquatorialToEcliptic(const Obliquity& o, Ext ra, Ext dec, Ext& lon, Ext& lat);

struct HouseResult {
    CuspTable cusps{};
    Ext lst = 0;       // hours
    Ext phiPrime = 0;  // radians
};
// LST from the chart's UT and S0 and the place's longitude, then the cusps for its geocentric
// latitude with the chart's obliquity. `utHours` overrides the chart's UT (hours from 0h of
// the day S0 belongs to).
HouseResult HousesAt(const ChartPositions& c, const GeoPlace& place, int system);
HouseResult HousesAt(const ChartPositions& c, const GeoPlace& place, int system, Ext utHours);
// Cusps for a given RAMC (radians) with the mean obliquity of the chart's year and the
// geocentric latitude of the place.
CuspTable HousesForRAMC(const ChartPositions& c, const GeoPlace& place, int system, Ext ramc);

// The Sun below the horizon of the Ascendant (both degrees).
bool SunBelowHorizon(Ext asc, Ext sun);

struct TimeCorrection {
    Ext sum = 0;             // hours added to UT
    int passes = 0;
    bool converged = false;
    bool setDayFlag = false;  // the correction decided the day flag and primary significator
    bool dayFlag = true;
    int primary = 6;
};
inline constexpr int kCorrectTimeMaxPasses = 200;
// Corrects the birth moment from the event: moves c.jd and returns the hours to add to UT.
// Stops when the mismatch is within 0.016 degree or after kCorrectTimeMaxPasses passes,
// keeping the last values.
TimeCorrection CorrectTime(ChartPositions& c, const GeoPlace& birth, const GeoPlace& event, char indexCode, char sex);

// Casts the chart of the record. The time correction (event index code other than 'N', switch
// on) rewrites the record's birth date and time with the corrected local moment.
ChartPositions ComputeChart(ChartContext& ctx, const GeoPlace& birth, const GeoPlace& residence,
                            const GeoPlace& event, DataRecord& rec);

}  // namespace zori
