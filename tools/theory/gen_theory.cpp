// Writes the theory files from the source tables:
//   <n>l.tin, <n>b.tin, <n>r.tin  VSOP87D series of planet n (31-byte records)
//   pluto.tin                     Pluto's periodic terms (27-byte records)
//   moonl.tin, moonb.tin, moonr.tin  periodic terms of the Moon (14-byte records)
// Usage: gen_theory DATA_DIR OUT_DIR shipped|full
// "shipped" truncates the planetary series (rule below) and prints the term counts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/zfile.h"

namespace {

using zori::Bytes;
using zori::RecordWriter;

std::vector<std::vector<std::string>> ReadTsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw zori::IoError(path, "open", "cannot open");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        rows.push_back(f);
    }
    return rows;
}

long double Num(const std::string& s) {
    char* end = nullptr;
    long double v = std::strtold(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') {
        std::cerr << "gen_theory: not a number: '" << s << "'\n";
        std::exit(1);
    }
    return v;
}

int Int(const std::string& s) { return static_cast<int>(std::lround(static_cast<double>(Num(s)))); }

void Write(const std::string& path, const std::vector<Bytes>& recs, std::size_t size) {
    zori::RecordFile(path, size).create(recs);
}

struct Term {
    long double a, b, c;  // a in the table's unit (radian or au)
};

// Truncation of the shipped series, for 1800-2200 (|tau| <= 0.2 millennium): within each
// series the terms are ranked by |A| * 0.2^power and the smallest are dropped as long as the
// root-sum-square of what is dropped stays within the budget of that planet and coordinate.
// Budgets (radian for L and B, au for R) are set so that the geocentric positions move by
// well under 0.1" against the complete series; the radius budget of the outer planets is
// larger because a radius error hardly moves their geocentric direction.
constexpr double kTauMax = 0.2;
constexpr double kArcsec = 1.0 / 206264.8;
struct Budget {
    double l, b, r;
};
const Budget kBudgets[8] = {
    {0.010 * kArcsec, 0.008 * kArcsec, 2e-8},    // Mercury
    {0.005 * kArcsec, 0.004 * kArcsec, 2e-8},    // Venus
    {0.003 * kArcsec, 0.002 * kArcsec, 1.5e-8},  // Earth
    {0.005 * kArcsec, 0.005 * kArcsec, 2e-8},    // Mars
    {0.015 * kArcsec, 0.015 * kArcsec, 1e-7},    // Jupiter
    {0.015 * kArcsec, 0.015 * kArcsec, 3e-7},    // Saturn
    {0.015 * kArcsec, 0.015 * kArcsec, 1e-6},    // Uranus
    {0.015 * kArcsec, 0.015 * kArcsec, 1.5e-6},  // Neptune
};

std::vector<Term> Truncate(std::vector<Term> terms, int power, double budget) {
    double scale = std::pow(kTauMax, power);
    std::vector<std::size_t> order(terms.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return std::fabs(static_cast<double>(terms[x].a)) < std::fabs(static_cast<double>(terms[y].a));
    });
    std::vector<bool> drop(terms.size(), false);
    double ss = 0;
    for (std::size_t i : order) {
        double bound = std::fabs(static_cast<double>(terms[i].a)) * scale;
        if (ss + bound * bound > budget * budget) break;
        ss += bound * bound;
        drop[i] = true;
    }
    std::vector<Term> kept;
    for (std::size_t i = 0; i < terms.size(); ++i)
        if (!drop[i]) kept.push_back(terms[i]);  // source order kept
    return kept;
}

void Planets(const std::string& src, const std::string& out, bool truncate) {
    const char* names[8] = {"mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"};
    const char coords[3] = {'L', 'B', 'R'};
    for (int n = 1; n <= 8; ++n) {
        auto rows = ReadTsv(src + "/vsop87d/" + names[n - 1] + ".tsv");
        std::printf("%-8s", names[n - 1]);
        for (int k = 0; k < 3; ++k) {
            std::vector<std::vector<Term>> series(6);
            for (const auto& r : rows) {
                if (r.size() != 5 || r[0].size() != 1) {
                    std::cerr << "gen_theory: bad row in " << names[n - 1] << ".tsv\n";
                    std::exit(1);
                }
                if (r[0][0] != coords[k]) continue;
                int power = Int(r[1]);
                if (power < 0 || power > 5) {
                    std::cerr << "gen_theory: power out of range in " << names[n - 1] << ".tsv\n";
                    std::exit(1);
                }
                series[power].push_back({Num(r[2]), Num(r[3]), Num(r[4])});
            }
            const Budget& bud = kBudgets[n - 1];
            double budget = k == 0 ? bud.l : k == 1 ? bud.b : bud.r;
            int last = -1;
            for (int p = 0; p < 6; ++p) {
                if (truncate) series[p] = Truncate(series[p], p, budget);
                if (!series[p].empty()) last = p;
            }
            std::vector<Bytes> recs;
            std::size_t kept = 0;
            for (int p = 0; p <= last; ++p) {
                // A series emptied in the middle still needs its start record: one zero term.
                if (series[p].empty()) series[p].push_back({0, 0, 0});
                bool first = true;
                for (const Term& t : series[p]) {
                    RecordWriter w;
                    w.u8(first ? 1 : 0).ext(t.a * 100000000.0L).ext(t.b).ext(t.c);
                    recs.push_back(w.take());
                    first = false;
                    ++kept;
                }
            }
            std::string file = std::to_string(n) + static_cast<char>(coords[k] - 'A' + 'a') + ".tin";
            Write(zori::JoinPath(out, file), recs, 31);
            std::printf(" %c:%zu(%d series)", coords[k], kept, last + 1);
        }
        std::printf("\n");
    }
}

void Pluto(const std::string& src, const std::string& out) {
    std::vector<Bytes> recs;
    for (const auto& r : ReadTsv(src + "/pluto.tsv")) {
        if (r.size() != 9) throw zori::IoError(src + "/pluto.tsv", "read", "row without 9 columns");
        RecordWriter w;
        for (int i = 0; i < 3; ++i) w.i8(static_cast<std::int8_t>(Int(r[i])));
        for (int i = 3; i < 9; ++i) w.i32(Int(r[i]));
        recs.push_back(w.take());
    }
    Write(zori::JoinPath(out, "pluto.tin"), recs, 27);
}

void Moon(const std::string& src, const std::string& out) {
    // Rows whose coefficient is zero in a coordinate add nothing there and are left out.
    auto emit = [](std::vector<Bytes>& recs, const std::vector<std::string>& r, const std::string& coef) {
        long double v = Num(coef);
        if (v == 0) return;
        RecordWriter w;
        for (int i = 0; i < 4; ++i) w.i8(static_cast<std::int8_t>(Int(r[i])));
        w.ext(v);
        recs.push_back(w.take());
    };
    std::vector<Bytes> l, b, rr;
    for (const auto& r : ReadTsv(src + "/moon_lr.tsv")) {
        if (r.size() != 6) throw zori::IoError(src + "/moon_lr.tsv", "read", "row without 6 columns");
        emit(l, r, r[4]);
        emit(rr, r, r[5]);
    }
    for (const auto& r : ReadTsv(src + "/moon_b.tsv")) {
        if (r.size() != 5) throw zori::IoError(src + "/moon_b.tsv", "read", "row without 5 columns");
        emit(b, r, r[4]);
    }
    Write(zori::JoinPath(out, "moonl.tin"), l, 14);
    Write(zori::JoinPath(out, "moonb.tin"), b, 14);
    Write(zori::JoinPath(out, "moonr.tin"), rr, 14);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[3]) != "shipped" && std::string(argv[3]) != "full")) {
        std::cerr << "usage: gen_theory DATA_DIR OUT_DIR shipped|full\n";
        return 2;
    }
    try {
        Planets(argv[1], argv[2], std::string(argv[3]) == "shipped");
        Pluto(argv[1], argv[2]);
        Moon(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "gen_theory: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
