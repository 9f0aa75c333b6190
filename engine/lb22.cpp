// Planetary theory (VSOP87-style series files), Pluto, the Moon and the ephemeris driver.
//
// Two evaluations share the formulas below. The plain one reads each file record by record
// at every call and sums in extended precision. The fast one keeps the parsed files (checked
// by stat at every evaluation) and, inside EvalEphemeris, evaluates each planet series once
// at the moment of the chart together with its first four time derivatives: the light-time
// passes need the same series a fraction of a day earlier, which a Taylor step gives to far
// below 0.001" (the step falls back to a direct sum when its error bound is not tiny).
#include "engine/lb22.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/zfile.h"

namespace zori {

namespace {

constexpr Ext kArcsecPerRadian = 206264.8L;
constexpr Ext kLightDaysPerAu = 0.0057755183L;
constexpr Ext kPlutoPeriodDays = 245.36L * 365.2422L;
constexpr Ext kTwoPi = 2 * kPi;
constexpr std::size_t kSeriesRecord = 31, kPlutoRecord = 27, kMoonRecord = 14;
constexpr char kKindLetter[4] = {'?', 'l', 'b', 'r'};
constexpr char kMoonLetter[3] = {'l', 'b', 'r'};
constexpr Ext kReuseExpansion = 0.15L / 365250;  // millennia

Ext Deg(Ext radians) { return radians / kDegToRad; }

// Norm360 steps by whole turns; angles of many turns (the series' longitudes far from J2000)
// are first reduced exactly by fmod, so the loop stays short whatever the date.
Ext Norm360Of(Ext deg) {
    Ext d = 0;
    Norm360(d, std::fabs(deg) >= 720 ? std::fmod(deg, 360.0L) : deg);
    return d;
}

// Longitude in radians brought into [0, 2 pi) through degrees, as the driver does it.
Ext NormRadians(Ext lon) { return Norm360Of(Deg(lon)) * kDegToRad; }

// Into [0, period] by whole periods, a value of exactly `period` staying.
Ext IntoPeriod(Ext v, Ext period) {
    if (std::fabs(v) >= 2 * period) v = std::fmod(v, period);
    while (v < 0) v += period;
    while (v > period) v -= period;
    return v;
}

// ---- files ----------------------------------------------------------------------------

struct Stamp {
    bool valid = false;
    bool racy = false;  // modified so recently that a later change could keep the same times
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    time_t mtime = 0, ctime = 0;
    long mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp& o) const {
        return valid && o.valid && !racy && dev == o.dev && ino == o.ino && size == o.size && mtime == o.mtime &&
               mtimeNs == o.mtimeNs && ctime == o.ctime && ctimeNs == o.ctimeNs;
    }
};

Stamp StatOrThrow(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw IoError(path, "open", std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw IoError(path, "open", "not a regular file");
    Stamp s;
    s.valid = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim.tv_sec;
    s.mtimeNs = st.st_mtim.tv_nsec;
    s.ctime = st.st_ctim.tv_sec;
    s.ctimeNs = st.st_ctim.tv_nsec;
    // File-system clocks are coarse: a file rewritten within the same tick keeps its times.
    // A file changed in the last two seconds is therefore parsed again at the next check.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    s.racy = now.tv_sec - std::max(s.mtime, s.ctime) < 2;
    return s;
}

// The whole file; a length that is not a whole number of records means a damaged file.
Bytes ReadRecords(const std::string& path, std::size_t recordSize) {
    Bytes all = ReadWholeFile(path);
    if (all.size() % recordSize != 0)
        throw IoError(path, "read",
                      "file length " + std::to_string(all.size()) + " is not a whole number of " +
                          std::to_string(recordSize) + "-byte records");
    return all;
}

Ext FiniteOrThrow(Ext v, const std::string& path, std::size_t record) {
    if (!std::isfinite(v))
        throw IoError(path, "read record " + std::to_string(record), "value is not a finite number");
    return v;
}

// One term record of a planet file.
struct SeriesTerm {
    bool start;
    Ext a, b, c;
};

SeriesTerm ReadSeriesTerm(const Bytes& all, std::size_t k, const std::string& path) {
    RecordReader r(all.data() + k * kSeriesRecord, kSeriesRecord, path);
    SeriesTerm t{};
    t.start = r.u8() == 1;
    t.a = FiniteOrThrow(r.ext(), path, k);
    t.b = FiniteOrThrow(r.ext(), path, k);
    t.c = FiniteOrThrow(r.ext(), path, k);
    return t;
}

// Advances the series index at a start record; the first record must start a series and
// there are at most six (powers 0 to 5).
void StartSeries(int& index, const SeriesTerm& t, std::size_t k, const std::string& path) {
    if (t.start) {
        if (++index > 5) throw IoError(path, "read record " + std::to_string(k), "more than six series");
    } else if (index < 0) {
        throw IoError(path, "read record 0", "the first record does not start a series");
    }
}

// The power series in tau with coefficients s[0..count-1].
Ext CombinePowers(const Ext* s, int count, Ext tau) {
    if (count <= 0) return 0;
    if (tau == 0) return s[0];
    Ext v = 0, t = 1;
    for (int k = 0; k < count; ++k) {
        v += s[k] * t;
        t *= tau;
    }
    return v;
}

struct PlanetSeries {
    std::vector<double> a, b, c;
    double w5 = 0;  // sum |A| |C|^5: bounds the error of a fourth-order Taylor step
};
struct PlanetData {
    std::vector<PlanetSeries> series;
};

PlanetData ParsePlanet(const std::string& path) {
    Bytes all = ReadRecords(path, kSeriesRecord);
    PlanetData d;
    int index = -1;
    for (std::size_t k = 0; k < all.size() / kSeriesRecord; ++k) {
        SeriesTerm t = ReadSeriesTerm(all, k, path);
        StartSeries(index, t, k, path);
        if (t.start) d.series.emplace_back();
        PlanetSeries& s = d.series.back();
        s.a.push_back(static_cast<double>(t.a));
        s.b.push_back(static_cast<double>(t.b));
        s.c.push_back(static_cast<double>(t.c));
        double c = std::fabs(static_cast<double>(t.c));
        s.w5 += std::fabs(static_cast<double>(t.a)) * c * c * c * c * c;
    }
    for (PlanetSeries& s : d.series)
        while (s.a.size() % 4 != 0) {
            s.a.push_back(0);
            s.b.push_back(0);
            s.c.push_back(0);
        }
    return d;
}

struct PlutoTerm {
    int i, j, k;
    double ls, lc, bs, bc, rs, rc;
};
std::vector<PlutoTerm> ParsePluto(const std::string& path) {
    Bytes all = ReadRecords(path, kPlutoRecord);
    std::vector<PlutoTerm> v;
    for (std::size_t n = 0; n < all.size() / kPlutoRecord; ++n) {
        RecordReader r(all.data() + n * kPlutoRecord, kPlutoRecord, path);
        PlutoTerm t{};
        t.i = r.i8();
        t.j = r.i8();
        t.k = r.i8();
        t.ls = r.i32();
        t.lc = r.i32();
        t.bs = r.i32();
        t.bc = r.i32();
        t.rs = r.i32();
        t.rc = r.i32();
        v.push_back(t);
    }
    return v;
}

struct MoonTerm {
    int d, m, mp, f;
    double coef;
};
std::vector<MoonTerm> ParseMoon(const std::string& path) {
    Bytes all = ReadRecords(path, kMoonRecord);
    std::vector<MoonTerm> v;
    for (std::size_t n = 0; n < all.size() / kMoonRecord; ++n) {
        RecordReader r(all.data() + n * kMoonRecord, kMoonRecord, path);
        MoonTerm t{};
        t.d = r.i8();
        t.m = r.i8();
        t.mp = r.i8();
        t.f = r.i8();
        t.coef = static_cast<double>(FiniteOrThrow(r.ext(), path, n));
        v.push_back(t);
    }
    return v;
}

template <class T>
struct Cached {
    std::string path;
    Stamp stamp;
    unsigned checked = 0;  // evaluation in which the file was last checked
    unsigned version = 0;  // counts the parses, so results derived from the data can be checked
    T data{};
};

// Series value and its Taylor coefficients at tau0 (units of the file, 1e-8).
struct Expansion {
    bool valid = false;
    unsigned version = 0;  // of the file it was computed from
    Ext tau0 = 0;
    int count = 0;
    double d[6][5] = {};
    double w5[6] = {};
};

}  // namespace

struct TheoryCache {
    unsigned generation = 0;
    Cached<PlanetData> planets[9][3];
    Cached<std::vector<PlutoTerm>> pluto;
    Cached<std::vector<MoonTerm>> moon[3];
    Expansion expansions[9][3];
};

struct TheoryAccess {
    static TheoryCache& Cache(Ephemeris& e) { return *e.cache_; }
};

namespace {

template <class T, class Parse>
const T& Refresh(Cached<T>& f, unsigned generation, Parse parse) {
    if (f.checked == generation && f.stamp.valid) return f.data;
    Stamp s = StatOrThrow(f.path);
    if (!(s == f.stamp)) {
        f.stamp.valid = false;
        f.data = parse(f.path);
        ++f.version;
        f.stamp = s;
    }
    f.checked = generation;
    return f.data;
}

const PlanetData& Planet(TheoryCache& c, int n, int kind) {
    return Refresh(c.planets[n][kind - 1], c.generation, ParsePlanet);
}
const std::vector<PlutoTerm>& PlutoTerms(TheoryCache& c) { return Refresh(c.pluto, c.generation, ParsePluto); }
const std::vector<MoonTerm>& MoonTerms(TheoryCache& c, int k) {
    return Refresh(c.moon[k], c.generation, ParseMoon);
}

// Four sines and cosines at once (GCC vector extensions: SSE2 pairs, or AVX2 in the clone
// below). Reduction by pi/2 in three parts, then the classic minimax polynomials on
// [-pi/4, pi/4]; accurate to a few units of 1e-16 for the phases met here.
// The helpers are always inlined, so the vector calling convention never matters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double V4 __attribute__((vector_size(32)));
typedef long long V4i __attribute__((vector_size(32)));

__attribute__((always_inline)) inline V4 Load(const double* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((always_inline)) inline void SinCos4(V4 x, V4& sinx, V4& cosx) {
    const double magic = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
    V4 t = x * 0.63661977236758134308 + magic;
    V4 k = t - magic;
    V4i q;
    std::memcpy(&q, &t, sizeof q);  // the low bits of t's mantissa hold k
    V4 r = x - k * 1.57079632673412561417e+00 - k * 6.07710050630396597660e-11 - k * 2.02226624871116645580e-21;
    V4 z = r * r;
    V4 sr = r + r * z *
                    (-1.66666666666666324348e-01 +
                     z * (8.33333333332248946124e-03 +
                          z * (-1.98412698298579493134e-04 +
                               z * (2.75573137070700676789e-06 +
                                    z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    V4 cr = 1.0 - 0.5 * z +
            z * z *
                (4.16666666666666019037e-02 +
                 z * (-1.38888888888741095749e-03 +
                      z * (2.48015872894767294178e-05 +
                           z * (-2.75573143513906633035e-07 +
                                z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    V4i si, ci;
    std::memcpy(&si, &sr, sizeof si);
    std::memcpy(&ci, &cr, sizeof ci);
    V4i odd = -(q & 1);
    V4i so = (si & ~odd) | (ci & odd);
    V4i co = (ci & ~odd) | (si & odd);
    so ^= (q & 2) << 62;
    co ^= ((q + 1) & 2) << 62;
    std::memcpy(&sinx, &so, sizeof sinx);
    std::memcpy(&cosx, &co, sizeof cosx);
}

__attribute__((always_inline)) inline double Sum4(V4 v) { return (v[0] + v[1]) + (v[2] + v[3]); }

// Sums of one series at tau; with `order` > 0 also the Taylor coefficients up to the fourth.
// The term arrays are padded with zero terms to a multiple of four.
__attribute__((target_clones("avx2", "default"))) void SumSeries(const PlanetSeries& s, double tau, int order,
                                                                  double* d) {
    const std::size_t n = s.a.size();
    const double* a = s.a.data();
    const double* b = s.b.data();
    const double* c = s.c.data();
    V4 d0 = {}, d1 = {}, d2 = {}, d3 = {}, d4 = {};
    for (std::size_t i = 0; i < n; i += 4) {
        V4 av = Load(a + i), cv = Load(c + i);
        V4 sn, cs;
        SinCos4(Load(b + i) + cv * tau, sn, cs);
        V4 ac = av * cs;
        d0 += ac;
        if (order > 0) {
            V4 as = av * sn, c2 = cv * cv;
            d1 -= as * cv;
            d2 -= ac * c2;
            d3 += as * c2 * cv;
            d4 += ac * c2 * c2;
        }
    }
    d[0] = Sum4(d0);
    d[1] = Sum4(d1);
    d[2] = Sum4(d2) / 2;
    d[3] = Sum4(d3) / 6;
    d[4] = Sum4(d4) / 24;
}
#pragma GCC diagnostic pop

void Expand(const PlanetData& p, Ext tau, Expansion& x) {
    x.tau0 = tau;
    x.count = static_cast<int>(p.series.size());
    for (int k = 0; k < x.count; ++k) {
        SumSeries(p.series[k], static_cast<double>(tau), 4, x.d[k]);
        x.w5[k] = p.series[k].w5;
    }
}

// The coordinate at tau from the expansion at tau0, or by a direct sum when the Taylor step
// could be off by more than 1e-11 radian (au), some 2e-6".
Ext ValueAt(const Expansion& x, const PlanetData& p, Ext tau) {
    Ext h = tau - x.tau0;
    Ext s[6];
    double bound = 0;
    double hh = std::fabs(static_cast<double>(h));
    double h5 = hh * hh * hh * hh * hh / 120, tk = 1;
    for (int k = 0; k < x.count; ++k) {
        bound += x.w5[k] * h5 * tk;
        tk *= std::fabs(static_cast<double>(tau));
        const double* d = x.d[k];
        s[k] = d[0] + h * (d[1] + h * (d[2] + h * (d[3] + h * d[4])));
    }
    if (bound > 1e-3) {
        for (int k = 0; k < x.count; ++k) {
            double d[5];
            SumSeries(p.series[k], static_cast<double>(tau), 0, d);
            s[k] = d[0];
        }
    }
    return CombinePowers(s, x.count, tau) / 100000000.0L;
}

Ext& Coordinate(HelioEntry& h, int kind) { return kind == 1 ? h.l : kind == 2 ? h.b : h.r; }

Ext PlainSeries(const std::string& path, Ext tau) {
    Bytes all = ReadRecords(path, kSeriesRecord);
    Ext s[6] = {};
    int index = -1;
    for (std::size_t k = 0; k < all.size() / kSeriesRecord; ++k) {
        SeriesTerm t = ReadSeriesTerm(all, k, path);
        StartSeries(index, t, k, path);
        if (t.start) s[index] = 0;
        s[index] += t.a * std::cos(t.b + t.c * tau);  // the phase advance after tau millennia is C tau
    }
    return CombinePowers(s, index + 1, tau) / 100000000.0L;
}

// Mean angles of Pluto's theory and the Moon's, reduced to [0, 360) degrees before the
// multiples are formed in double precision.
double Reduced(Ext degrees) { return static_cast<double>(std::fmod(degrees, 360.0L)); }

void SetPluto(Ephemeris& e, Ext T, Ext lsum, Ext bsum, Ext rsum) {
    Ext lon = IntoPeriod(238.956785L + 144.96L * T + lsum, 360);
    e.plutoJ2000Lon = lon;
    e.helio[9] = {lon * kDegToRad, (bsum - 3.908202L) * kDegToRad, rsum + 40.7247248L};
}

struct MoonArgs {
    Ext T, Lp, D, M, Mp, F, A1, A2, A3, E;
};
MoonArgs MeanMoonArgs(Ext jd) {
    MoonArgs a{};
    Ext T = (jd - 2451545) / 36525;
    Ext T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    a.T = T;
    a.Lp = 218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841 - T4 / 65194000;
    a.D = 297.8502042L + 445267.1115168L * T - 0.00163L * T2 + T3 / 545868 - T4 / 113065000;
    a.M = 357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000;
    a.Mp = 134.9634114L + 477198.8676313L * T + 0.008997L * T2 + T3 / 69699 - T4 / 14712000;
    a.F = 93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000 + T4 / 863310000;
    a.A1 = 119.75L + 131.849L * T;
    a.A2 = 53.09L + 479264.29L * T;
    a.A3 = 313.45L + 481266.484L * T;
    a.E = 1 - 0.002516L * T - 0.0000074L * T2;
    return a;
}

void FinishMoon(Ephemeris& e, const MoonArgs& a, Ext lsum, Ext bsum, Ext rsum) {
    auto s = [](Ext deg) { return std::sin(std::fmod(deg, 360.0L) * kDegToRad); };
    lsum += 3958 * s(a.A1) + 1962 * s(a.Lp - a.F) + 318 * s(a.A2);
    bsum += -2235 * s(a.Lp) + 382 * s(a.A3) + 175 * s(a.A1 - a.F) + 175 * s(a.A1 + a.F) + 127 * s(a.Lp - a.Mp) -
            115 * s(a.Lp + a.Mp);
    e.moonLon = Norm360Of(a.Lp + lsum / 1000000);
    e.moonLat = bsum / 1000000;
    e.moonDist = 385000.56L + rsum / 1000;
    e.moonD = a.D;
    e.moonF = a.F;
}

Ext EccentricityWeight(Ext E, int m) {
    Ext w = 1;
    for (int i = 0; i < (m < 0 ? -m : m); ++i) w *= E;
    return w;
}

}  // namespace

// ---- Ephemeris --------------------------------------------------------------------------

Ephemeris::Ephemeris(std::string folder, std::string outputFolder)
    : folder_(std::move(folder)), out_(outputFolder.empty() ? folder_ : std::move(outputFolder)),
      cache_(std::make_unique<TheoryCache>()) {
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= 3; ++k)
            cache_->planets[n][k - 1].path = TheoryPath(std::to_string(n) + kKindLetter[k] + ".tin");
    cache_->pluto.path = TheoryPath("pluto.tin");
    for (int k = 0; k < 3; ++k) cache_->moon[k].path = TheoryPath(std::string("moon") + kMoonLetter[k] + ".tin");
}
Ephemeris::~Ephemeris() = default;
Ephemeris::Ephemeris(Ephemeris&&) noexcept = default;
Ephemeris& Ephemeris::operator=(Ephemeris&&) noexcept = default;

std::string Ephemeris::TheoryPath(const std::string& name) const { return JoinPath(folder_, name); }

// ---- theory operations ------------------------------------------------------------------

void EvalPlanetSeries(Ephemeris& e, int n) {
    if (n < 1 || n > 8 || e.kind < 1 || e.kind > 3) throw std::invalid_argument("EvalPlanetSeries: planet or kind");
    TheoryCache& c = TheoryAccess::Cache(e);
    Ext v = 0;
    if (e.PlainEvaluation()) {
        v = PlainSeries(c.planets[n][e.kind - 1].path, e.tau);
    } else {
        ++c.generation;
        const PlanetData& p = Planet(c, n, e.kind);
        Ext s[6];
        for (std::size_t k = 0; k < p.series.size(); ++k) {
            double d[5];
            SumSeries(p.series[k], static_cast<double>(e.tau), 0, d);
            s[k] = d[0];
        }
        v = CombinePowers(s, static_cast<int>(p.series.size()), e.tau) / 100000000.0L;
    }
    Coordinate(e.helio[n], e.kind) = v;
}

namespace {

void PlutoSums(Ephemeris& e, Ext T, bool checkFiles) {
    TheoryCache& c = TheoryAccess::Cache(e);
    Ext J = 34.325L + 3034.9057L * T, S = 50.08L + 1222.1138L * T, P = 238.96L + 144.96L * T;
    Ext l = 0, b = 0, r = 0;
    if (e.PlainEvaluation()) {
        const std::string& path = c.pluto.path;
        Bytes all = ReadRecords(path, kPlutoRecord);
        for (std::size_t n = 0; n < all.size() / kPlutoRecord; ++n) {
            RecordReader rd(all.data() + n * kPlutoRecord, kPlutoRecord, path);
            int i = rd.i8(), j = rd.i8(), k = rd.i8();
            Ext ls = rd.i32(), lc = rd.i32(), bs = rd.i32(), bc = rd.i32(), rs = rd.i32(), rc = rd.i32();
            Ext alpha = (i * J + j * S + k * P) * kDegToRad;
            Ext sa = std::sin(alpha), ca = std::cos(alpha);
            l += (ls * sa + lc * ca) / 1000000;
            b += (bs * sa + bc * ca) / 1000000;
            r += (rs * sa + rc * ca) / 10000000;
        }
    } else {
        if (checkFiles) ++c.generation;
        double j0 = Reduced(J), s0 = Reduced(S), p0 = Reduced(P);
        double ld = 0, bd = 0, rd = 0;
        for (const PlutoTerm& t : PlutoTerms(c)) {
            double alpha = (t.i * j0 + t.j * s0 + t.k * p0) * static_cast<double>(kDegToRad);
            double sa = std::sin(alpha), ca = std::cos(alpha);
            ld += t.ls * sa + t.lc * ca;
            bd += t.bs * sa + t.bc * ca;
            rd += t.rs * sa + t.rc * ca;
        }
        l = ld / 1000000.0L;
        b = bd / 1000000.0L;
        r = rd / 10000000.0L;
    }
    SetPluto(e, T, l, b, r);
}

void MoonSums(Ephemeris& e, Ext jd, bool checkFiles) {
    TheoryCache& c = TheoryAccess::Cache(e);
    MoonArgs a = MeanMoonArgs(jd);
    Ext sums[3] = {0, 0, 0};
    if (e.PlainEvaluation()) {
        for (int f = 0; f < 3; ++f) {
            const std::string& path = c.moon[f].path;
            Bytes all = ReadRecords(path, kMoonRecord);
            for (std::size_t n = 0; n < all.size() / kMoonRecord; ++n) {
                RecordReader rd(all.data() + n * kMoonRecord, kMoonRecord, path);
                int d = rd.i8(), m = rd.i8(), mp = rd.i8(), ff = rd.i8();
                Ext coef = FiniteOrThrow(rd.ext(), path, n);
                Ext arg = (d * a.D + m * a.M + mp * a.Mp + ff * a.F) * kDegToRad;
                Ext term = coef * (f == 2 ? std::cos(arg) : std::sin(arg));
                sums[f] += term * EccentricityWeight(a.E, m);
            }
        }
    } else {
        if (checkFiles) ++c.generation;
        double D = Reduced(a.D), M = Reduced(a.M), Mp = Reduced(a.Mp), F = Reduced(a.F);
        double E = static_cast<double>(a.E), E2 = E * E;
        for (int f = 0; f < 3; ++f) {
            double s = 0;
            for (const MoonTerm& t : MoonTerms(c, f)) {
                double arg = (t.d * D + t.m * M + t.mp * Mp + t.f * F) * static_cast<double>(kDegToRad);
                double term = t.coef * (f == 2 ? std::cos(arg) : std::sin(arg));
                int am = t.m < 0 ? -t.m : t.m;
                s += am == 0 ? term : am == 1 ? term * E : am == 2 ? term * E2 : term * static_cast<double>(EccentricityWeight(a.E, am));
            }
            sums[f] = s;
        }
    }
    FinishMoon(e, a, sums[0], sums[1], sums[2]);
}

}  // namespace

void EvalPluto(Ephemeris& e, Ext T) { PlutoSums(e, T, true); }

void PrecessPluto(Ephemeris& e, int n) {
    HelioEntry& h = e.helio[n];
    Ext l0 = h.l, b0 = h.b;
    Ext A = std::cos(b0) * std::cos(e.eta) * std::sin(e.bigPi - l0) - std::sin(b0) * std::sin(e.eta);
    Ext B = std::cos(b0) * std::cos(e.bigPi - l0);
    Ext C = std::sin(b0) * std::cos(e.eta) + std::cos(b0) * std::sin(e.eta) * std::sin(e.bigPi - l0);
    Ext lon = IntoPeriod(e.p + e.bigPi - SafeAtan(B, A), kTwoPi);
    e.plutoPrecessedLon = Deg(lon);
    Ext dist = std::fabs(lon - e.plutoReference * kDegToRad);
    if (dist > kPi) dist = kTwoPi - dist;
    if (dist > kPi / 2) {
        lon = IntoPeriod(lon + kPi, kTwoPi);
    }
    Ext cc = C > 1 ? 1 : C < -1 ? -1 : C;  // rounding must not make the root imaginary
    h.l = lon;
    h.b = SafeAtan(std::sqrt(1 - cc * cc), cc);
}

void ToGeocentric(Ephemeris& e, int n) {
    const HelioEntry& E0 = e.helio[3];
    HelioEntry& h = e.helio[n];
    Ext x = h.r * std::cos(h.b) * std::cos(h.l) - E0.r * std::cos(E0.b) * std::cos(E0.l);
    Ext y = h.r * std::cos(h.b) * std::sin(h.l) - E0.r * std::cos(E0.b) * std::sin(E0.l);
    Ext z = h.r * std::sin(h.b) - E0.r * std::sin(E0.b);
    Ext lon;
    if (x != 0) {
        lon = SafeAtan(x, y);
        if (x < 0)
            lon += kPi;
        else if (lon < 0)
            lon += kTwoPi;
    } else {
        lon = y >= 0 ? kPi / 2 : 3 * kPi / 2;
    }
    Ext lat = z != 0 ? SafeAtan(std::sqrt(x * x + y * y), z) : 0;
    h = {lon, lat, std::sqrt(x * x + y * y + z * z)};
}

void EvalMoon(Ephemeris& e, Ext jd) { MoonSums(e, jd, true); }

void CorrectNodeAndPerigee(Ephemeris& e, Ext jd) {
    Ext T = (jd - 2451545) / 36525, T2 = T * T;
    Ext X = (174.87317583L - 2.4109083333L * T + 0.0021305555L * T2) * kDegToRad;
    Ext Mp = std::fmod(134.96341138L + 477198.86763133336L * T + 0.008997027777777777L * T2, 360.0L) * kDegToRad;
    Ext M = std::fmod(357.52910918L + 35999.05029113889L * T - 0.00015366666666666667L * T2, 360.0L) * kDegToRad;
    Ext D = std::fmod(e.moonD, 360.0L) * kDegToRad, F = std::fmod(e.moonF, 360.0L) * kDegToRad;
    e.moonD = D;
    e.moonF = F;
    Ext b = e.node - X + kTwoPi;
    using std::sin;
    Ext node = Deg(e.node) +
               (-5392 * sin(2 * D - 2 * F) - 540 * sin(M) - 441 * sin(2 * D) + 423 * sin(2 * F) -
                288 * sin(2 * Mp - 2 * F)) / 3600 +
               T * (13.66L * sin(2 * D - 2 * F + b) - 520.77L * sin(b) + 1.12L * sin(2 * D - b) - 1.06L * sin(2 * F - b)) /
                   3600;
    e.node = Norm360Of(node);
    Ext per = e.perigee +
              (-55609 * sin(2 * D - Mp) - 34711 * sin(2 * D - 2 * Mp) - 9792 * sin(Mp) + 9385 * sin(4 * D - 3 * Mp) +
               7505 * sin(4 * D - 2 * Mp) + 5318 * sin(2 * D + Mp) + 3484 * sin(4 * D - 4 * Mp) -
               3417 * sin(2 * D - Mp - M) - 2530 * sin(6 * D - 4 * Mp) - 2376 * sin(2 * D) - 2075 * sin(2 * D - 3 * Mp) -
               1883 * sin(2 * Mp) - 1736 * sin(6 * D - 5 * Mp) + 1626 * sin(M) - 1370 * sin(6 * D - 3 * Mp)) / 3600 +
              2.116L * sin(b) * T / 3600;
    e.perigee = Norm360Of(per);
}

// ---- the driver ---------------------------------------------------------------------------

namespace {

void AppendNumbers(std::string& out, std::initializer_list<Ext> values) {
    bool first = true;
    for (Ext v : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%9.5Lf", v);
        if (!first) out += ' ';
        out += buf;
        first = false;
    }
    out += "\r\n";
}

void WriteLbDat(const std::string& path, const std::string& text) {
    // Rewritten in place and cut to length: truncating to zero first would make the file
    // system flush it at every close, which costs more than the whole evaluation.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw IoError(path, "open for writing", std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            int err = errno;
            ::close(fd);
            throw IoError(path, "write", std::strerror(err));
        }
        done += static_cast<std::size_t>(w);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_size > static_cast<off_t>(text.size()) &&
                                  ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)) {
        int err = errno;
        ::close(fd);
        throw IoError(path, "write", std::strerror(err));
    }
    if (::close(fd) != 0) throw IoError(path, "write", std::strerror(errno));
}

// Every theory file checked (and parsed if it changed) before anything is computed, so a
// missing or damaged file stops the evaluation with nothing half done.
void CheckAllFiles(TheoryCache& c) {
    ++c.generation;
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= 3; ++k) Planet(c, n, k);
    PlutoTerms(c);
    for (int k = 0; k < 3; ++k) MoonTerms(c, k);
}

}  // namespace

std::string FormatLbDat(const Ephemeris& e) {
    std::string out;
    out.reserve(11 * 48);
    AppendNumbers(out, {e.plutoJ2000Lon, e.plutoReference, e.plutoPrecessedLon});
    AppendNumbers(out, {Norm360Of(Deg(e.sunLon)), Deg(e.sunLat)});
    for (int n = 1; n <= 9; ++n) {
        if (n == 3)
            AppendNumbers(out, {e.moonLon, e.moonLat, e.node, e.perigee});
        else
            AppendNumbers(out, {Norm360Of(Deg(e.helio[n].l)), Deg(e.helio[n].b)});
    }
    return out;
}

void EvalEphemeris(Ephemeris& e, PositionTable& table, Ext jd) {
    TheoryCache& c = TheoryAccess::Cache(e);
    const bool plain = e.PlainEvaluation();
    if (!plain) CheckAllFiles(c);

    // 1. Time and Pluto's reference longitude (Pluto's mean motion period folded around J2000).
    Ext tau = (jd - 2451545) / 365250;
    Ext T = (jd - 2451545) / 36525;
    Ext dd = jd - 2451545;
    Ext folded = FracPart(std::fabs(dd) / 245.36L / 365.2422L) * kPlutoPeriodDays;
    Ext refJd = dd > 0 ? 2451545 + folded : 2451545 - folded;
    PlutoSums(e, (refJd - 2451545) / 36525, false);
    e.plutoReference = e.plutoJ2000Lon;

    // 2. Precession, mean node and perigee, nutation in longitude.
    Ext t2 = tau * tau, t3 = t2 * tau, t4 = t3 * tau;
    e.eta = (470.029L * tau - 3.302L * t2 + 0.06L * t3) / kArcsecPerRadian;
    e.bigPi = 3.0521686847819316L - (8698.089L * tau - 3.536L * t2) / kArcsecPerRadian;
    e.p = (50290.966L * tau + 111.113L * t2 - 0.006L * t3) / kArcsecPerRadian;
    e.node = (125.044555L - 19341.361849L * tau + 0.207062L * t2 + t3 / 467.41L - t4 / 6061.6L) * kDegToRad;
    e.perigee = 83.353243L + 40690.137111L * tau - 1.03238L * t2 - t3 / 80.053L + t4 / 1899.9L;
    // Reduced to one turn first: the sines of huge arguments are slow and no more exact.
    Ext L = std::fmod(280.46645L + 360007.6983L * tau + 0.03032L * t2, 360.0L) * kDegToRad;
    Ext Lm = std::fmod(218.3165L + 4812678.813L * tau, 360.0L) * kDegToRad;
    e.nutation = (-17.2L * std::sin(e.node) - 1.32L * std::sin(2 * L) - 0.23L * std::sin(2 * Lm) +
                  0.21L * std::sin(2 * e.node)) / kArcsecPerRadian;

    // The three coordinates of planet n at time tau'.
    auto evalPlanet = [&](int n, Ext t) {
        if (plain) {
            e.tau = t;
            for (e.kind = 1; e.kind <= 3; ++e.kind) EvalPlanetSeries(e, n);
            e.kind = 3;
            return;
        }
        e.tau = t;
        for (int k = 1; k <= 3; ++k) {
            const Expansion& x = c.expansions[n][k - 1];
            Coordinate(e.helio[n], k) = ValueAt(x, c.planets[n][k - 1].data, t);
        }
    };

    // 3. First pass at tau: heliocentric, then geocentric distances for the light time.
    if (!plain)
        for (int n = 1; n <= 8; ++n)
            for (int k = 1; k <= 3; ++k) {
                // A chart evaluates a second moment 0.1 day later: the expansion of the first
                // still serves it (with the light time, steps of under half a day).
                const auto& f = c.planets[n][k - 1];
                Expansion& x = c.expansions[n][k - 1];
                if (!x.valid || x.version != f.version || std::fabs(tau - x.tau0) > kReuseExpansion) {
                    Expand(f.data, tau, x);
                    x.valid = true;
                    x.version = f.version;
                }
            }
    for (int n = 1; n <= 8; ++n) evalPlanet(n, tau);
    PlutoSums(e, T, false);
    PrecessPluto(e, 9);
    ToGeocentric(e, 9);
    for (int n = 1; n <= 8; ++n)
        if (n != 3) ToGeocentric(e, n);
    for (int n = 1; n <= 8; ++n) e.helio[n].l = NormRadians(e.helio[n].l);

    // 5. Light-time passes: the Earth and the body both at JD - light time.
    for (int j = 1; j <= 9; ++j) {
        Ext lt = kLightDaysPerAu * e.helio[j].r;
        Ext tr = (jd - lt - 2451545) / 365250;
        evalPlanet(3, tr);
        if (j == 3) {
            e.helio[3].l += kPi;
            e.helio[3].b = -e.helio[3].b;
        } else {
            if (j == 9) {
                PlutoSums(e, 10 * tr, false);
                PrecessPluto(e, 9);
            } else {
                evalPlanet(j, tr);
            }
            ToGeocentric(e, j);
        }
        e.helio[j].l = NormRadians(e.helio[j].l) + e.nutation;
        if (j == 3) {
            e.sunLon = e.helio[3].l;
            e.sunLat = e.helio[3].b;
        }
    }

    // 6. Moon, true node and corrected perigee.
    MoonSums(e, jd, false);
    CorrectNodeAndPerigee(e, jd);
    e.moonLon += Deg(e.nutation);
    // The nutation can carry a longitude just across 0 or 360; the table keeps [0, 360).
    e.moonLon = Norm360Of(e.moonLon);

    // 8. "lb.dat" first: if it cannot be written the table stays as it was.
    WriteLbDat(JoinPath(e.outputFolder(), "lb.dat"), FormatLbDat(e));

    // 7. The table by object number.
    auto put = [&](int object, Ext lonRad, Ext latRad) {
        table[object] = {Norm360Of(Deg(lonRad)), Deg(latRad)};
    };
    put(0, e.helio[9].l, e.helio[9].b);
    for (int n = 4; n <= 8; ++n) put(9 - n, e.helio[n].l, e.helio[n].b);
    put(6, e.helio[2].l, e.helio[2].b);
    put(7, e.helio[1].l, e.helio[1].b);
    table[8] = {e.moonLon, e.moonLat};
    put(9, e.sunLon, e.sunLat);
    table[12] = {e.node, 0};
    table[14] = {e.perigee, 0};
}

}  // namespace zori
