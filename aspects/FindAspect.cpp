#include "aspects/FindAspect.h"

#include <cmath>
#include <utility>

namespace zori {

int ObjectClass(int object) {
    if (object >= 0 && object <= 11) return object;
    switch (object) {
        case 12:
        case 13: return 13;
        case 14:
        case 15: return 14;
        case 16: return 15;
        case 17:
        case 18:
        case 19:
        case 20: return 16;
        case 21: return 17;
        case 30: return 18;
        default: return 19;
    }
}

namespace {

constexpr int kNodeClass = 13;
constexpr int kMoon = 8;

// Aspects whose orbs come from the pair table; the others have one fixed orb each.
constexpr bool PairGoverned(int i) { return i == 0 || i == 2 || i == 3 || i == 4 || i == 6; }

// +1 when the separation of X (ahead) and Y grows, -1 when it shrinks.
int MotionSign(Ext sX, Ext sY) {
    if (sX >= 0 && sY >= 0) return sX < sY ? -1 : 1;
    if (sX >= 0 && sY < 0) return 1;
    if (sX < 0 && sY >= 0) return -1;
    return std::fabs(sY) >= std::fabs(sX) ? 1 : -1;
}

}  // namespace

AspectResult FindAspect(const AspectBody& a, const AspectBody& b, const AspectTable& record,
                        const OrbTables& tables, const ConfRecord& conf) {
    AspectResult res;
    const int ca = ObjectClass(a.object);
    const int cb = ObjectClass(b.object);
    const bool detector = conf.DetectorMode == 1;

    // Opposite cusps lie on one axis: always 180 degrees apart, never an aspect worth showing.
    if (a.object > 20 && b.object > 20 && std::abs(a.object - b.object) == 6 && !detector) return res;

    // X is the object ahead on the short arc, u the separation in [0, 180].
    const AspectBody* x = &a;
    const AspectBody* y = &b;
    if (b.longitude > a.longitude) std::swap(x, y);
    Ext u = x->longitude - y->longitude;
    if (u > 180) {
        u = 360 - u;
        std::swap(x, y);
    }
    const int motion = MotionSign(x->speed, y->speed);
    res.motion = motion;

    // Applying orb of the pair is the upper triangle of the pair table, separating the lower,
    // whichever of the two objects comes first.
    const int lo = ca < cb ? ca : cb;
    const int hi = ca < cb ? cb : ca;
    const auto& node = tables.objectOrbs.cls[kNodeClass];
    const bool nodePair = ca == kNodeClass || cb == kNodeClass;

    for (int i = 0; i < kAspectCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (record.inUse[k] <= 0) continue;
        const Ext d = std::fabs(tables.angles.angle[k]) - u;
        const Ext ad = std::fabs(d);
        const int phase = ((d > 0 && motion > 0) || (d < 0 && motion < 0)) ? 1 : -1;
        bool found;
        if (detector) {
            // The calendars step through time: an aspect is exact within one step of the body.
            const Ext orb = std::fabs(a.speed * 1.01L);
            found = ad < orb && (!nodePair || (node.separating > 0 && node.separatingOn == 1));
        } else if (!PairGoverned(i)) {
            found = record.orb[k] > ad;
        } else {
            Ext app = tables.pairOrbs.v[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)];
            Ext sep = tables.pairOrbs.v[static_cast<std::size_t>(hi)][static_cast<std::size_t>(lo)];
            // A forecast ring's Moon moves fast: its orb is the distance it covers in one step.
            if (a.object == kMoon && conf.SecondChartCount > 0 && app > 0) app = sep = a.speed;
            // Nodes with both orbs in use take one orb for both directions.
            if (nodePair && node.applyingOn == 1 && node.separatingOn == 1) sep = app;
            found = (phase > 0 && conf.ApplyingOn == 1 && app > ad && app > 0) ||
                    (phase < 0 && conf.SeparatingOn == 1 && ad < sep && sep > 0);
        }
        if (found) {
            res.aspect = i;
            res.phase = phase;
            return res;
        }
    }
    return res;
}

}  // namespace zori
