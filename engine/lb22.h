#pragma once
// Planetary and lunar theories and the ephemeris driver.
//
// Contract shared with the chart computation: EvalEphemeris writes entries 0..9, 12 and 14
// of the position table (degrees) and leaves the others untouched.
#include <array>
#include <string>

#include "engine/counting.h"

namespace zori {

struct EclipticPos {
    Ext lon = 0;  // degrees
    Ext lat = 0;  // degrees
};
using PositionTable = std::array<EclipticPos, 17>;  // by object number 0..16

class Ephemeris;  // engine state: theory files of one folder, where "lb.dat" is written too

void EvalEphemeris(Ephemeris& engine, PositionTable& table, Ext jd);

}  // namespace zori
