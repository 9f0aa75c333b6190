#include "engine/HouseTables.h"

#include <cmath>

namespace zori {

const int kSignRuler[13] = {-1, 0, 6, 7, 8, 9, 7, 6, 5, 4, 3, 2, 1};
const int kSignSecondRuler[13] = {-1, 5, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4};

namespace {
constexpr Ext kLastSignDepth = 13.176L;  // degrees a cusp must reach into a sign for it to count

bool InHouse(Ext lon, Ext from, Ext to) {
    if (to > from) return lon >= from && lon < to;
    return lon >= from || lon < to;  // the house contains 0 Aries
}

Ext DepthInSign(Ext lon) { return lon - 30 * std::floor(lon / 30); }

Ext Wrap360(Ext v) {
    Ext out;
    Norm360(out, v);
    return out;
}
}  // namespace

int SignOf(Ext lon) {
    int s = static_cast<int>(IntPart(lon / 30)) + 1;
    if (s < 1) s = 1;  // longitudes are [0, 360); keep table indexes in range whatever comes in
    if (s > 12) s = 12;
    return s;
}

void BuildHouseTables(int n, const std::array<Ext, 13>& C, const std::array<Ext, 13>& placed,
                      const std::array<Ext, kChartEntries>& pos, const std::array<Ext, kChartEntries>& speed,
                      HouseTables& t) {
    if (n >= kMaxObjects) n = kMaxObjects - 1;
    t = HouseTables{};
    for (auto& row : t.HouseMembers) row.fill(-1);
    for (auto& row : t.SignCusps) row.fill(-1);
    t.CuspHouses.fill(-1);

    for (int i = 0; i <= n; ++i) {
        t.ObjectSign[i] = SignOf(pos[i]);
        t.SignMembers[t.ObjectSign[i]][i] = 1;
    }
    for (int k = 1; k <= 12; ++k) t.CuspSign[k] = SignOf(C[k]);
    for (int s = 1; s <= 12; ++s) {
        int c = 0;
        for (int k = 1; k <= 12; ++k)
            if (t.CuspSign[k] == s) t.SignCusps[s][c++] = k;
    }

    for (int h = 1; h <= 12; ++h) {
        Ext from = C[h], to = C[h == 12 ? 1 : h + 1];
        int m = 0;
        for (int i = 0; i <= n; ++i) {
            if (InHouse(pos[i], from, to)) {
                t.HouseMembers[h][m++] = i;
                t.ObjectHouses[i][0] = h;
            }
        }
        for (int k = 1; k <= 12; ++k)
            if (InHouse(placed[k], from, to)) t.CuspHouses[k] = h;

        int s1 = SignOf(from), s2 = SignOf(to);
        if (s2 < s1) s2 += 12;
        int span = s2 - s1;
        for (int j = 0; j <= span; ++j) {
            if (j == span && span > 0) {
                Ext into = DepthInSign(to);
                bool deep = into > kLastSignDepth;
                bool larger = span == 1 && into >= 30 - DepthInSign(from);
                if (!deep && !larger) continue;
            }
            int sign = (s1 + j - 1) % 12 + 1;
            auto rule = [&](int obj) {
                t.ObjectHouses[obj][h] += 1;
                t.HouseRulers[h][obj] = 1;
            };
            rule(kSignRuler[sign]);
            int second = kSignSecondRuler[sign];
            if (second >= 0 && speed[second] < 0) rule(second);
        }
    }
    // The two lunar apogees rule the eighth house.
    t.ObjectHouses[14][8] = 1;
    t.ObjectHouses[15][8] = 1;
    t.HouseRulers[8][10] = 1;
}

int DayNightSign(Ext A, Ext S) {
    // The Sun exactly on the Ascendant is day in both halves of the circle.
    if (A > 180) return (A >= S && S > A - 180) ? 1 : -1;
    return (A >= S || S >= A + 180) ? 1 : -1;
}

void AddLots(ChartTables& t, int s) {
    Ext A = t.natalCusps[1];
    Ext moonSun = t.positions[8] - t.positions[9];
    Ext marsSaturn = t.positions[5] - t.positions[3];
    t.positions[17] = Wrap360(A + s * moonSun);
    t.positions[18] = Wrap360(A - s * moonSun);
    t.positions[19] = Wrap360(A + s * marsSaturn);
    t.positions[20] = Wrap360(A - s * marsSaturn);
    for (int k = 17; k <= 20; ++k) {
        t.speeds[k] = kNoMotion;
        t.index[k] = k;
    }
}

}  // namespace zori
