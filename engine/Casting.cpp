#include "engine/Casting.h"

namespace zori {

namespace {
std::array<Ext, 13> ToCusps(const CuspTable& c) {
    std::array<Ext, 13> out{};
    for (int k = 1; k <= 12; ++k) out[k] = c[k];
    return out;
}

GeoPlace Geo(const PlaceCoord& p) { return GeoPlace{p.longitude, p.latitude}; }
}  // namespace

void CastChart(ChartContext& ctx, ChartState& st, const ConfRecord& conf, const GeoPlace& birth,
               const GeoPlace& residence, const GeoPlace& event, DataRecord& rec, ChartTables& out) {
    st.computed = ComputeChart(ctx, birth, residence, event, rec);
    st.jd = st.computed.jd;
    out.natalCusps = ToCusps(st.computed.cusps);
    out.localCusps = ToCusps(st.computed.localCusps);
    for (int k = 0; k <= 20; ++k) out.index[k] = k;
    for (int k = 0; k <= 16; ++k) {
        out.positions[k] = st.computed.positions[k].lon;
        out.speeds[k] = st.computed.speeds[k].lon;
    }
    if (conf.SecondChartCount == 0 && conf.SecondInnerBand == 0 && conf.SecondChartOn == 0)
        st.dayNight = DayNightSign(out.natalCusps[1], out.positions[9]);
    AddLots(out, st.dayNight);
    st.wheelIndex1 = out.index;
    st.wheelIndex2 = out.index;
    st.currentPlace = Trim(rec.birthPlace);
}

bool CastCurrentChart(const std::string& dir, ChartContext& ctx, ChartState& st, const ConfRecord& conf,
                      PlaceState& places, DataRecord& rec, const NameEntry& currentName) {
    st.natalName = currentName;
    st.localName = currentName;
    ResolvePlaces(dir, rec, places);
    if (places.anyUnknown()) return false;
    CastChart(ctx, st, conf, Geo(places.birth), Geo(places.residence), Geo(places.event), rec, st.working);
    if (Trim(rec.birthPlace) == Trim(rec.residence)) st.working.localCusps = st.working.natalCusps;

    auto file = [&](ChartTables& snap, bool natalCusps) {
        snap.positions = st.working.positions;
        snap.speeds = st.working.speeds;
        snap.index = st.working.index;
        if (natalCusps) snap.natalCusps = st.working.natalCusps;
        snap.localCusps = st.working.localCusps;
    };
    if (conf.KeepAsNatal == 1) file(st.natal, true);
    if (conf.HoraryMode == 1) file(st.horary, false);
    if (conf.Word112 == 1) file(st.return1, false);
    if (conf.Word116 == 1) file(st.return2, false);
    RestoreSnapshot(st, st.working.natalCusps, st.working.localCusps, rec);
    return true;
}

void RestoreSnapshot(ChartState& st, const std::array<Ext, 13>& natalCusps, const std::array<Ext, 13>& localCusps,
                     const DataRecord& currentRecord) {
    st.working.positions = st.natal.positions;
    st.working.speeds = st.natal.speeds;
    st.natalRecord = currentRecord;
    st.working.natalCusps = natalCusps;
    st.working.localCusps = localCusps;
    BuildHouseTables(20, natalCusps, natalCusps, st.working.positions, st.working.speeds, st.natalTables);
    BuildHouseTables(20, localCusps, natalCusps, st.working.positions, st.working.speeds, st.localTables);
    // One table of cusp houses serves both variants: the natal cusps in the local houses.
    st.natalTables.CuspHouses = st.localTables.CuspHouses;
    ShowVariant(st, st.natalShown);
}

void ShowVariant(ChartState& st, bool natal) {
    st.natalShown = natal;
    st.shown = natal ? st.natalTables : st.localTables;
    st.shownCusps = natal ? st.working.natalCusps : st.working.localCusps;
}



CuspTable CuspsForAscendant(const ChartPositions& c, const GeoPlace& place, int system, Ext ascendant) {
    Obliquity o = Obliquity::FromRadians(MeanObliquity(c.year));
    Ext phi = GeocentricLatitude(place.lat) * kDegToRad;
    Ext asc;
    Norm360(asc, ascendant);
    if (std::optional<Ext> ramc = RAMCForAscendant(o, phi, asc)) return HousesForRAMC(c, place, system, *ramc);
    CuspTable t{};
    for (int k = 1; k <= 12; ++k) Norm360(t[k], asc + 30 * (k - 1));
    return t;
}

void ThemeChart(ChartState& st, const PlaceState& places, int system, Ext ascendant, const DataRecord& currentRecord) {
    GeoPlace birth{places.birth.longitude, places.birth.latitude};
    GeoPlace residence{places.residence.longitude, places.residence.latitude};
    std::array<Ext, 13> natal = ToCusps(CuspsForAscendant(st.computed, birth, system, ascendant));
    std::array<Ext, 13> local = ToCusps(CuspsForAscendant(st.computed, residence, system, ascendant));
    RestoreSnapshot(st, natal, local, currentRecord);
}

}  // namespace zori
