#include "engine/chart.h"

namespace zori {

void UseEphemeris(ChartContext& ctx, Ephemeris& e) {
    ctx.ephemeris = &e;
    ctx.positions = [&e](PositionTable& t, Ext jd) { EvalEphemeris(e, t, jd); };
}

}  // namespace zori
