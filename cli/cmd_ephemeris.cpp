#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/lb22.h"

namespace zori::cli {
namespace {

int EphemerisCmd(const Args& a) {
    Ext jd = a.number("jd");
    if (!std::isfinite(jd)) throw UsageError("--jd must be a finite number");
    std::string data = a.get("data", DefaultDataDir());
    if (data.empty()) throw UsageError("--data needs a folder");
    PositionTable table{};
    if (a.has("lbdat")) {
        std::string out = a.required("lbdat");
        Ephemeris eph(data, out);
        EvalEphemeris(eph, table, jd);
    } else {
        TempFolder tmp;
        Ephemeris eph(data, tmp.path());
        EvalEphemeris(eph, table, jd);
    }
    std::string s = "{\"jd\": " + JsonNumber(jd) + ", \"objects\": [";
    const int objects[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14};
    bool first = true;
    for (int n : objects) {
        if (!first) s += ", ";
        first = false;
        s += "{\"n\": " + std::to_string(n) + ", \"lon\": " + JsonNumber(table[n].lon) +
             ", \"lat\": " + JsonNumber(table[n].lat) + "}";
    }
    s += "]}";
    std::printf("%s\n", s.c_str());
    return 0;
}

Registrar r("ephemeris", "--jd JD [--data DIR] [--lbdat DIR] [--json]", EphemerisCmd);

}  // namespace
}  // namespace zori::cli
