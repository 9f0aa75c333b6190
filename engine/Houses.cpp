#include "engine/Houses.h"

#include <cmath>

namespace zori {
namespace {

constexpr Ext kRadToDeg = 1 / kDegToRad;

Ext Norm360Of(Ext v) {
    Ext out;
    Norm360(out, v);
    return out;
}

// Cusp k + 6 = cusp k + 180 for the cusp just set.
void SetWithOpposite(CuspTable& t, int cusp, Ext lon) {
    // Rounded so that the two differ by exactly 180 in either direction.
    int c = (cusp - 1) % 12 + 1, opp = (c + 5) % 12 + 1;
    Ext v = Norm360Of(lon);
    if (v < 180) {
        Ext hi = v + 180;
        t[c] = hi - 180;
        t[opp] = hi;
    } else {
        t[c] = v;
        t[opp] = v - 180;
    }
}

void EqualFromAscendant(CuspTable& t, Ext asc) {
    for (int v = 0; v <= 5; ++v) SetWithOpposite(t, 1 + v, asc + 30 * v);
}

}  // namespace

Obliquity Obliquity::FromRadians(Ext eps) {
    Obliquity o;
    o.eps = eps;
    o.sinEps = std::sin(eps);
    o.cosEps = std::cos(eps);
    o.tanEps = o.sinEps / o.cosEps;
    return o;
}

Ext MCFromRAMC(const Obliquity& o, Ext ramc) {
    Ext m = std::atan(SafeTan(ramc) / o.cosEps);
    Normalise(m, kPi, 0);
    if (ramc > kPi) m += kPi;
    return m;
}

Ext RAFromLongitude(const Obliquity& o, Ext lambda) {
    Normalise(lambda, 2 * kPi, 0);
    Ext a = std::atan(SafeTan(lambda) * o.cosEps);
    Normalise(a, kPi, 0);
    if (lambda > kPi) a += kPi;
    return a;
}

Ext AscendantFor(const Obliquity& o, Ext phi, Ext ramc, Ext theta) {
    Ext d = MCFromRAMC(o, ramc);
    Ext num = -std::cos(theta);
    Ext den = SafeTan(phi) * o.sinEps + std::sin(theta) * o.cosEps;
    // 0/0 happens only on the polar circle with the equinox on the horizon; any point will do.
    Ext h = (num == 0 && den == 0) ? 0 : std::atan(num / den);
    Normalise(h, kPi, 0);
    if (ramc <= kPi) {
        if (d > h || h > d + kPi) h += kPi;
    } else {
        if (d > h && h > d - kPi) h += kPi;
    }
    return h / kDegToRad;
}

std::optional<Ext> RAMCForAscendant(const Obliquity& o, Ext phi, Ext lambdaDeg) {
    Ext k = SafeTan(lambdaDeg * kDegToRad);
    k *= k;
    Ext tp = SafeTan(phi);
    Ext a = 1 + o.cosEps * o.cosEps * k;
    Ext disc = 1 + o.cosEps * o.cosEps * k - tp * tp * o.sinEps * o.sinEps * k;
    if (!(disc >= 0)) return std::nullopt;  // the point never rises here
    Ext root = std::sqrt(disc);
    Ext b = -tp * o.sinEps * o.cosEps * k;
    Ext roots[2] = {(b + root) / a, (b - root) / a};
    Ext cand[4];
    int n = 0;
    for (Ext s : roots) {
        if (s > 1) s = 1;
        if (s < -1) s = -1;
        Ext alpha = SafeAtan(std::sqrt(1 - s * s), s);
        for (Ext x : {alpha, -alpha}) {
            Normalise(x, 2 * kPi, 0);
            Ext r;
            if (lambdaDeg > 180) {
                if (x < kPi / 2)
                    r = kPi - x;
                else if (x <= 3 * kPi / 2)
                    r = x;
                else
                    r = 3 * kPi - x;
            } else {
                if (x > kPi / 2 && x < kPi)
                    r = kPi - x;
                else if (x > kPi && x < 3 * kPi / 2)
                    r = 3 * kPi - x;
                else
                    r = x;
            }
            cand[n++] = r;
        }
    }
    for (int i = 0; i < 3; ++i) {
        Ext asc = AscendantFor(o, phi, cand[i], cand[i]);
        Ext diff = std::fabs(asc - lambdaDeg);
        if (diff > 180) diff = 360 - diff;
        if (diff <= 0.01L) return cand[i];
    }
    return cand[3];
}

void EqualCusps(const Obliquity& o, int system, CuspTable& t, Ext phi, Ext ramc) {
    t[1] = Norm360Of(AscendantFor(o, phi, ramc, ramc));
    t[10] = Norm360Of(MCFromRAMC(o, ramc) * kRadToDeg);
    int h;
    if (system == kEqualFromMC)
        h = 10;
    else if (system == kEqualFromAsc)
        h = 1;
    else
        return;
    Ext base = t[h];
    for (int v = 0; v <= 5; ++v) SetWithOpposite(t, h + v, base + 30 * v);
}

bool KochCusps(const Obliquity& o, CuspTable& t, Ext phi, Ext ramc) {
    SetWithOpposite(t, 10, MCFromRAMC(o, ramc) * kRadToDeg);
    // Declination of the meridian's ecliptic point: tan d = tan eps * sin RAMC.
    Ext tv = -SafeTan(phi) * (o.tanEps * std::sin(ramc));
    if (!(std::fabs(tv) <= 1)) {
        EqualCusps(o, kEqualFromAsc, t, phi, ramc);
        return false;
    }
    Ext a = std::acos(tv) / 3;  // a third of the MC's diurnal semi-arc
    static constexpr int kCusp[5] = {11, 12, 1, 2, 3};
    for (int i = -2; i <= 2; ++i) SetWithOpposite(t, kCusp[i + 2], AscendantFor(o, phi, ramc, ramc + i * a));
    return true;
}

bool PlacidusCusps(const Obliquity& o, const CuspTable& koch, CuspTable& t, Ext phi) {
    for (int c : {1, 4, 7, 10}) t[c] = koch[c];
    const Ext mc = koch[10], asc = koch[1];
    const Ext raMC = RAFromLongitude(o, mc * kDegToRad);
    Ext q = asc - mc;
    if (q < 0) q += 360;
    const Ext sUpper = q / 3, sLower = (180 - q) / 3;
    struct Step { int a; int cusp; Ext f; };
    static constexpr Step kSteps[4] = {{-2, 2, -1}, {-1, 9, 1}, {1, 11, -1}, {2, 12, 1}};
    for (const Step& st : kSteps) {
        Ext lam = mc + st.a * (st.a >= 1 ? sUpper : sLower);
        if (st.a == -2) lam += 180;
        lam = Norm360Of(lam);
        bool converged = false;
        for (int step = 0; step < kPlacidusMaxSteps; ++step) {
            Ext v = RAFromLongitude(o, lam * kDegToRad);
            std::optional<Ext> u = RAMCForAscendant(o, phi, lam);
            if (!u) break;  // this longitude never rises: no semi-arc to divide
            Ext base = (st.a == 2 || st.a == -2) ? *u : v;
            Ext w = v - *u;
            Normalise(w, 2 * kPi, 0);
            if (w >= 2 * kPi) w -= 2 * kPi;
            if (st.a == -2) w = kPi - w;
            w /= 3;
            Ext r = st.f * w + base;
            Ext delta = raMC - r;
            Normalise(delta, 2 * kPi, -kPi);
            if (delta > kPi) delta -= 2 * kPi;
            lam = Norm360Of(lam + delta * kRadToDeg);
            if (std::fabs(delta * kRadToDeg) <= kPlacidusStopDeg) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            EqualFromAscendant(t, asc);
            return false;
        }
        SetWithOpposite(t, st.cusp, lam);
    }
    return true;
}

CuspTable ComputeCusps(const Obliquity& o, int system, Ext phi, Ext ramc) {
    CuspTable koch{};
    bool kochOk = KochCusps(o, koch, phi, ramc);
    if (system == kPlacidus) {
        if (!kochOk) return koch;  // already the equal houses from the Ascendant
        CuspTable t = koch;
        PlacidusCusps(o, koch, t, phi);
        return t;
    }
    if (system == kEqualFromMC || system == kEqualFromAsc) EqualCusps(o, system, koch, phi, ramc);
    return koch;
}

}  // namespace zori
