// Builds "chiron.dta" (1900-2000) and "chironx.dta" (1800-2399) from the monthly table
// chiron_monthly.tsv (year, month, jd_ut, lon, lat at 0h UT on the 1st of each month).
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/chiron.h"
#include "engine/zfile.h"

using namespace zori;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_chiron chiron_monthly.tsv OUTDIR\n");
        return 2;
    }
    try {
        std::map<std::pair<int, int>, std::pair<long double, long double>> rows;  // -> (jd, lon)
        auto lines = ReadTextLines(argv[1]);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            std::istringstream in(lines[i]);
            int y, m;
            long double jd, lon, lat;
            if (!(in >> y >> m >> jd >> lon >> lat)) throw IoError(argv[1], "parse", "bad line " + std::to_string(i + 1));
            rows[{y, m}] = {jd, lon};
        }
        // The source begins in February 1800: January 1800 is the cubic through February to
        // May extended one month back (so the first month interpolates on that cubic).
        if (!rows.count({1800, 1})) {
            long double xs[4], ys[4];
            long double base = rows.at({1800, 2}).second;
            for (int i = 0; i < 4; ++i) {
                auto r = rows.at({1800, 2 + i});
                long double d = r.second - base;
                while (d > 180) d -= 360;
                while (d < -180) d += 360;
                xs[i] = r.first;
                ys[i] = d;
            }
            long double x = xs[0] - 31, v = 0;
            for (int i = 0; i < 4; ++i) {
                long double p = ys[i];
                for (int j = 0; j < 4; ++j)
                    if (j != i) p *= (x - xs[j]) / (xs[i] - xs[j]);
                v += p;
            }
            long double lon = base + v;
            while (lon < 0) lon += 360;
            while (lon >= 360) lon -= 360;
            rows[{1800, 1}] = {x, lon};
        }
        auto build = [&](int first, int years) {
            RecordWriter w;
            for (int y = first; y < first + years; ++y)
                for (int m = 1; m <= 12; ++m) {
                    auto it = rows.find({y, m});
                    if (it == rows.end())
                        throw IoError(argv[1], "read", "no row for " + std::to_string(y) + "-" + std::to_string(m));
                    w.ext(PackDddMm(it->second.second));
                }
            return w.take();
        };
        std::string dir = argv[2];
        RecordFile(JoinPath(dir, "chiron.dta"), kChironARecordSize).create({build(kChironAFirstYear, kChironAYears)});
        RecordFile(JoinPath(dir, "chironx.dta"), kChironXRecordSize).create({build(kChironXFirstYear, kChironXYears)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_chiron: %s\n", e.what());
        return 1;
    }
    return 0;
}
