#pragma once
// Casting a chart from a data record into the working tables, filing the snapshots the
// current mode asks for, and the house-dependent tables of the natal and local variants.
// One ChartState is shared by the window, the forecasts and the interpretations.
#include <string>

#include "aspects/ConfRecord.h"
#include "engine/HouseTables.h"
#include "engine/chart.h"
#include "stores/ChartDatabase.h"
#include "stores/DataRecord.h"
#include "stores/TownFile.h"

namespace zori {

struct ChartState {
    ChartTables working;                       // the chart the window works on
    ChartTables natal, horary, return1, return2;  // snapshots
    int dayNight = 1;                          // +1 day, -1 night; kept while a forecast ring is shown
    ChartPositions computed;                   // the last ComputeChart result (stars, galaxies, JD ...)
    Ext jd = 0;

    // House-dependent tables of both variants and the one on show.
    HouseTables natalTables, localTables, shown;
    std::array<Ext, 13> shownCusps{};
    bool natalShown = true;                    // the natal variant is selected (LNatal fuchsia)

    std::array<int, kChartEntries> wheelIndex1{}, wheelIndex2{};  // index lists of the wheel
    std::string currentPlace;                  // trimmed birth place of the last cast
    DataRecord natalRecord;                    // the record kept beside the natal snapshot
    NameEntry natalName, localName;            // copies of the current name entry
};

// ComputeChart, then the working tables, the day/night sign (unless a forecast ring is on
// show) and the lots from the natal Ascendant.
void CastChart(ChartContext& ctx, ChartState& st, const ConfRecord& conf, const GeoPlace& birth,
               const GeoPlace& residence, const GeoPlace& event, DataRecord& rec, ChartTables& out);

// Resolves the places of `rec` through the town file, casts it into the working set, files
// the snapshots and restores the natal one. Returns false, casting nothing, while a place is
// missing from the town file (the window then asks for its coordinates).
bool CastCurrentChart(const std::string& dir, ChartContext& ctx, ChartState& st, const ConfRecord& conf,
                      PlaceState& places, DataRecord& rec, const NameEntry& currentName);

// The working positions and speeds from the natal snapshot, both variants of the house tables
// from these cusp sets, and the variant selected shown.
void RestoreSnapshot(ChartState& st, const std::array<Ext, 13>& natalCusps, const std::array<Ext, 13>& localCusps,
                     const DataRecord& currentRecord);

// Shows the natal or the local variant (the natal/local switch of the data panel).
void ShowVariant(ChartState& st, bool natal);

// Houses of the last cast chart for the moment at which `ascendant` (degrees) rises at the
// place: the RAMC for that Ascendant, then the house system on it. Where the longitude never
// rises (polar latitudes), the equal houses from it.
CuspTable CuspsForAscendant(const ChartPositions& c, const GeoPlace& place, int system, Ext ascendant);

// The theme chart: the natal and local houses for a chosen Ascendant at the birth place and
// the residence, shown through RestoreSnapshot.
void ThemeChart(ChartState& st, const PlaceState& places, int system, Ext ascendant, const DataRecord& currentRecord);

}  // namespace zori
