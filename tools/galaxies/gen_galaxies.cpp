// Builds "galaxy.dta" and "galnames.dta" from galaxies.tsv (J2000 places, magnitudes, names):
// places precessed to the equinox 1950.0 and packed hours.MM / +-degrees.MM (the minutes keep
// their fraction: the reader's h + frac/0.6 takes them as they are), and a third value
// that marks the notable galaxies on the wheel (see data/README.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../stars/precess.h"
#include "engine/cp1251.h"
#include "engine/galaxies.h"
#include "engine/zfile.h"

using namespace zori;
using namespace zori::tools;

namespace {

long double PackMinutes(long double units) {
    long double whole = std::floor(units);
    return whole + (units - whole) * 60 / 100;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_galaxies galaxies.tsv OUTDIR\n");
        return 2;
    }
    try {
        auto lines = ReadTextLines(argv[1]);
        RecordWriter cat, names;
        int n = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            std::vector<std::string> f;
            std::stringstream ss(lines[i]);
            std::string cell;
            while (std::getline(ss, cell, '\t')) f.push_back(cell);
            if (f.size() < 7) throw IoError(argv[1], "parse", "bad line " + std::to_string(i + 1));
            RaDec j{std::stold(f[3]) * 15 * kPiL / 180, std::stold(f[4]) * kPiL / 180};
            RaDec p = PrecessFromJ2000(j, -50);
            long double raH = p.ra * 180 / kPiL / 15, decD = p.dec * 180 / kPiL;
            long double mag = std::stold(f[5]);
            long double b = std::clamp((11 - mag) / 5, 0.0L, 1.0L);
            bool notable = !f[2].empty();  // a Messier number or a common name
            long double mark = notable ? 0.6L + 0.4L * b : 0.59L * b;
            cat.ext(PackMinutes(raH)).ext((decD < 0 ? -1 : 1) * PackMinutes(std::fabs(decD))).ext(mark);
            std::string name = f[1] + (f[2].empty() ? "" : " " + f[2]);
            names.str(Utf8ToCp1251(name), 255);
            ++n;
        }
        if (n != kGalaxyCount) throw IoError(argv[1], "read", std::to_string(n) + " galaxies, expected 132");
        std::string dir = argv[2];
        RecordFile(JoinPath(dir, "galaxy.dta"), kGalaxyRecordSize).create({cat.take()});
        RecordFile(JoinPath(dir, "galnames.dta"), kGalaxyNamesRecordSize).create({names.take()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_galaxies: %s\n", e.what());
        return 1;
    }
    return 0;
}
