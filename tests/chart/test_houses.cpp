#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Houses.h"

using namespace zori;

namespace {

// Reference formulas in double-checked textbook form (atan2, semi-arcs, bisection), sharing
// nothing with the engine's quadrant rules or its Placidus iteration.
constexpr double kD = 3.14159265358979323846 / 180;

double Wrap360(double x) {
    x = std::fmod(x, 360.0);
    return x < 0 ? x + 360 : x;
}
double AngDiff(long double a, long double b) {
    double d = std::fabs(Wrap360(static_cast<double>(a - b)));
    return d > 180 ? 360 - d : d;
}

struct Ref {
    double eps, phi;  // degrees
    double Mc(double ramc) const {
        return Wrap360(std::atan2(std::sin(ramc * kD), std::cos(ramc * kD) * std::cos(eps * kD)) / kD);
    }
    double Asc(double ramc) const {
        double y = std::cos(ramc * kD);
        double x = -(std::sin(ramc * kD) * std::cos(eps * kD) + std::tan(phi * kD) * std::sin(eps * kD));
        return Wrap360(std::atan2(y, x) / kD);
    }
    double Ra(double lon) const {
        return Wrap360(std::atan2(std::sin(lon * kD) * std::cos(eps * kD), std::cos(lon * kD)) / kD);
    }
    double Decl(double lon) const { return std::asin(std::sin(eps * kD) * std::sin(lon * kD)) / kD; }
    // Diurnal semi-arc in degrees of a point of declination d.
    double Dsa(double d) const { return std::acos(-std::tan(phi * kD) * std::tan(d * kD)) / kD; }

    std::array<double, 13> Koch(double ramc) const {
        std::array<double, 13> c{};
        double dsa = Dsa(Decl(Mc(ramc)));
        c[10] = Mc(ramc);
        c[11] = Asc(ramc - 2 * dsa / 3);
        c[12] = Asc(ramc - dsa / 3);
        c[1] = Asc(ramc);
        c[2] = Asc(ramc + dsa / 3);
        c[3] = Asc(ramc + 2 * dsa / 3);
        for (int k : {1, 2, 3}) c[k + 6] = Wrap360(c[k] + 180);
        for (int k : {10, 11, 12}) c[k - 6] = Wrap360(c[k] + 180);
        return c;
    }

    // Placidus: the cusp divides the point's own semi-arc in time. Hour distance east of the
    // upper meridian, RA - RAMC, grows from 0 at the MC through DSA at the Ascendant to 180
    // at the IC; each condition is solved by bisection along the ecliptic.
    std::array<double, 13> Placidus(double ramc) const {
        double mc = Mc(ramc), asc = Asc(ramc);
        double q = Wrap360(asc - mc);
        auto east = [&](double lon) {
            double e = Wrap360(Ra(lon) - ramc);
            return e > 359 ? e - 360 : e;
        };
        auto solve = [&](double from, double span, const std::function<double(double)>& g) {
            double lo = 0, hi = span;
            for (int i = 0; i < 100; ++i) {
                double mid = (lo + hi) / 2;
                (g(from + mid) < 0 ? lo : hi) = mid;
            }
            return Wrap360(from + (lo + hi) / 2);
        };
        std::array<double, 13> c{};
        c[10] = mc;
        c[1] = asc;
        c[11] = solve(mc, q, [&](double l) { return east(l) - Dsa(Decl(l)) / 3; });
        c[12] = solve(mc, q, [&](double l) { return east(l) - 2 * Dsa(Decl(l)) / 3; });
        c[2] = solve(asc, 180 - q, [&](double l) {
            double d = Dsa(Decl(l));
            return east(l) - d - (180 - d) / 3;
        });
        c[3] = solve(asc, 180 - q, [&](double l) {
            double d = Dsa(Decl(l));
            return east(l) - d - 2 * (180 - d) / 3;
        });
        for (int k : {1, 2, 3}) c[k + 6] = Wrap360(c[k] + 180);
        for (int k : {10, 11, 12}) c[k - 6] = Wrap360(c[k] + 180);
        return c;
    }
};

CuspTable Cusps(int system, double eps, double phi, double ramc) {
    return ComputeCusps(Obliquity::FromRadians(eps * kDegToRad), system, phi * kDegToRad, ramc * kDegToRad);
}

}  // namespace

TEST(Houses, AllSystemsAgreeWithReferenceUpTo60Degrees) {
    const double arcsec = 1.0 / 3600;
    double worst[4] = {0, 0, 0, 0};
    for (double eps : {23.4392911, 23.452294, 22.1, 24.5}) {
        for (double phi = -60; phi <= 60; phi += 7.5) {
            Ref ref{eps, phi};
            for (double ramc = 0.5; ramc < 360; ramc += 11.25) {
                auto koch = ref.Koch(ramc);
                auto plac = ref.Placidus(ramc);
                double mc = ref.Mc(ramc), asc = ref.Asc(ramc);
                for (int sys = 0; sys < 4; ++sys) {
                    CuspTable got = Cusps(sys, eps, phi, ramc);
                    for (int k = 1; k <= 12; ++k) {
                        double want = sys == 0   ? koch[k]
                                      : sys == 1 ? plac[k]
                                      : sys == 2 ? Wrap360(mc + 30 * ((k - 10 + 12) % 12))
                                                 : Wrap360(asc + 30 * (k - 1));
                        double d = AngDiff(got[k], want);
                        worst[sys] = std::max(worst[sys], d);
                        double tol = sys == 1 ? 1 * arcsec : 5 * arcsec;
                        ASSERT_LE(d, tol) << "system " << sys << " eps " << eps << " phi " << phi
                                          << " ramc " << ramc << " cusp " << k << " got " << static_cast<double>(got[k])
                                          << " want " << want;
                    }
                }
            }
        }
    }
    RecordProperty("worst_koch_arcsec", std::to_string(worst[0] * 3600));
    RecordProperty("worst_placidus_arcsec", std::to_string(worst[1] * 3600));
}

TEST(Houses, EqualSystemsOverwriteStepOne) {
    // System 2: the Ascendant of step 1 is replaced by MC + 90; system 3: cusp 10 is Asc + 270.
    Ref ref{23.44, 55.75};
    CuspTable mc = Cusps(kEqualFromMC, 23.44, 55.75, 200);
    CuspTable as = Cusps(kEqualFromAsc, 23.44, 55.75, 200);
    EXPECT_LT(AngDiff(mc[1], ref.Mc(200) + 90), 1e-9);
    EXPECT_GT(AngDiff(mc[1], ref.Asc(200)), 1);
    EXPECT_LT(AngDiff(as[10], ref.Asc(200) + 270), 1e-9);
    EXPECT_GT(AngDiff(as[10], ref.Mc(200)), 1);
}

TEST(Houses, EquatorKochTrisectsAQuarter) {
    Obliquity o = Obliquity::FromRadians(23.44 * kDegToRad);
    CuspTable t{};
    ASSERT_TRUE(KochCusps(o, t, 0, 100 * kDegToRad));
    int cusp[4] = {11, 12, 2, 3};
    int shift[4] = {-60, -30, 30, 60};
    for (int i = 0; i < 4; ++i) {
        Ext th = (100 + shift[i]) * kDegToRad;
        EXPECT_LT(AngDiff(t[cusp[i]], AscendantFor(o, 0, 100 * kDegToRad, th)), 1e-12) << cusp[i];
    }
}

TEST(Houses, HighLatitudesGiveTwelveFiniteOppositeCusps) {
    for (double phi : {66.0, 66.56, 67.0, 70.0, 75.0, 80.0, 85.0, 89.0, 89.999, 90.0}) {
        for (double sign : {1.0, -1.0}) {
            for (double ramc = 0; ramc < 360; ramc += 7.5) {
                for (int sys = 0; sys < 4; ++sys) {
                    CuspTable t = Cusps(sys, 23.44, sign * phi, ramc);
                    for (int k = 1; k <= 12; ++k) {
                        ASSERT_TRUE(std::isfinite(static_cast<double>(t[k])))
                            << sys << " " << sign * phi << " " << ramc << " " << k;
                        ASSERT_GE(t[k], 0);
                        ASSERT_LT(t[k], 360);
                    }
                    for (int k = 1; k <= 6; ++k) {
                        Ext d = t[k + 6] - t[k];
                        ASSERT_TRUE(d == 180 || d == -180) << sys << " " << sign * phi << " " << ramc << " " << k;
                    }
                }
            }
        }
    }
}

TEST(Houses, PlacidusWithoutSolutionFallsBackToEqualFromAscendant) {
    // At 70 degrees north with Cancer rising, some intermediate cusps never rise or set.
    Obliquity o = Obliquity::FromRadians(23.44 * kDegToRad);
    Ext phi = 70 * kDegToRad;
    int fallbacks = 0;
    for (double ramc = 0; ramc < 360; ramc += 5) {
        CuspTable koch{};
        if (!KochCusps(o, koch, phi, ramc * kDegToRad)) continue;
        CuspTable t{};
        if (PlacidusCusps(o, koch, t, phi)) continue;
        ++fallbacks;
        for (int k = 1; k <= 12; ++k) EXPECT_LT(AngDiff(t[k], koch[1] + 30 * (k - 1)), 1e-9) << ramc << " " << k;
    }
    EXPECT_GT(fallbacks, 0);
}

TEST(Houses, RAMCForAscendantInvertsTheAscendant) {
    Obliquity o = Obliquity::FromRadians(23.44 * kDegToRad);
    for (double phi : {-55.0, -20.0, 0.0, 33.3, 60.0}) {
        for (double lon = 3; lon < 360; lon += 13) {
            auto r = RAMCForAscendant(o, phi * kDegToRad, lon);
            ASSERT_TRUE(r.has_value());
            EXPECT_LT(AngDiff(AscendantFor(o, phi * kDegToRad, *r, *r), lon), 0.01) << phi << " " << lon;
        }
    }
    // Beyond the polar circle the solstitial points near the raised pole never rise.
    EXPECT_FALSE(RAMCForAscendant(o, 80 * kDegToRad, 95).has_value());
    EXPECT_FALSE(RAMCForAscendant(o, -80 * kDegToRad, 265).has_value());
}
