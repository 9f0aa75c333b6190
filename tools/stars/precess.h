#pragma once
// Mean places: proper motion in the tangent plane and IAU 1976 precession from J2000.0.
#include <cmath>

namespace zori::tools {

constexpr long double kPiL = 3.14159265358979323846264338327950288L;
constexpr long double kArcsec = kPiL / 180 / 3600;

struct RaDec {
    long double ra;   // radians
    long double dec;  // radians
};

// Place at J2000.0 + years with the proper motion (mas/yr; pmRa is mu_alpha * cos delta).
inline RaDec ApplyProperMotion(RaDec p, long double pmRaMas, long double pmDecMas, long double years) {
    long double ca = std::cos(p.ra), sa = std::sin(p.ra), cd = std::cos(p.dec), sd = std::sin(p.dec);
    long double x = cd * ca, y = cd * sa, z = sd;
    long double a = pmRaMas / 1000 * kArcsec * years, d = pmDecMas / 1000 * kArcsec * years;
    // Unit vectors toward increasing RA and increasing Dec.
    x += a * -sa + d * -sd * ca;
    y += a * ca + d * -sd * sa;
    z += d * cd;
    return {std::atan2(y, x), std::atan2(z, std::sqrt(x * x + y * y))};
}

// Mean equator and equinox J2000.0 to that of J2000.0 + years.
inline RaDec PrecessFromJ2000(RaDec p, long double years) {
    long double t = years / 100;
    long double zeta = (2306.2181L * t + 0.30188L * t * t + 0.017998L * t * t * t) * kArcsec;
    long double zz = (2306.2181L * t + 1.09468L * t * t + 0.018203L * t * t * t) * kArcsec;
    long double theta = (2004.3109L * t - 0.42665L * t * t - 0.041833L * t * t * t) * kArcsec;
    long double A = std::cos(p.dec) * std::sin(p.ra + zeta);
    long double B = std::cos(theta) * std::cos(p.dec) * std::cos(p.ra + zeta) - std::sin(theta) * std::sin(p.dec);
    long double C = std::sin(theta) * std::cos(p.dec) * std::cos(p.ra + zeta) + std::cos(theta) * std::sin(p.dec);
    long double ra = std::atan2(A, B) + zz;
    if (ra < 0) ra += 2 * kPiL;
    if (ra >= 2 * kPiL) ra -= 2 * kPiL;
    return {ra, std::atan2(C, std::sqrt(A * A + B * B))};
}

// Packs a positive amount of units (hours or degrees) as u.MMSS...: minutes as the first two
// decimals, seconds (with their fraction) after them.
inline long double PackSexagesimal(long double units) {
    long double total = std::round(units * 3600 * 1000) / 1000;  // to 0.001 second
    long double whole = std::floor(total / 3600);
    long double rest = total - whole * 3600;
    long double m = std::floor(rest / 60);
    long double s = rest - m * 60;
    return whole + m / 100 + s / 10000;
}

}  // namespace zori::tools
