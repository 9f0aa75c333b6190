#include <cstdio>
#include <string>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/Houses.h"

namespace zori::cli {
namespace {

int Houses(const Args& a) {
    Ext ramc = a.number("ramc"), lat = a.number("lat"), eps = a.number("eps");
    long double sys = a.number("system", 0);
    if (sys != 0 && sys != 1 && sys != 2 && sys != 3) throw UsageError("--system must be 0, 1, 2 or 3");
    if (lat < -90 || lat > 90) throw UsageError("--lat must be within -90..90");
    CuspTable t = ComputeCusps(Obliquity::FromRadians(eps * kDegToRad), static_cast<int>(sys), lat * kDegToRad,
                               ramc * kDegToRad);
    std::string out = "{\"cusps\": [";
    for (int k = 1; k <= 12; ++k) out += (k > 1 ? ", " : "") + JsonNumber(t[k]);
    std::printf("%s]}\n", out.c_str());
    return 0;
}

Registrar r("houses", "--ramc DEG --lat DEG --eps DEG [--system 0..3]", Houses);

}  // namespace
}  // namespace zori::cli
