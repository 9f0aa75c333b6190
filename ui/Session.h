#pragma once
// Everything the window works on, in one object: the working folder, the settings, the
// chart database and town state, the engine and the chart on show. The window reads and
// changes it; nothing here knows about widgets.
#include <memory>
#include <string>

#include "aspects/ConfGrids.h"
#include "aspects/settings.h"
#include "display/SlotLayout.h"
#include "display/Wheel.h"
#include "engine/Casting.h"
#include "engine/chart.h"
#include "engine/lb22.h"
#include "stores/ChartDatabase.h"
#include "stores/TownFile.h"

namespace zori::ui {

struct Session {
    explicit Session(std::string folder);

    std::string dir;  // the working folder: every file of the program lives here
    Settings settings;
    ConfGrids grids;
    int language = 0;  // "engl.dta": 0 Russian, 1 English
    DatabaseState db;
    PlaceState places;
    TownBoxEditor townBox;
    std::unique_ptr<Ephemeris> ephemeris;
    ChartContext ctx;
    ChartState chart;
    display::SlotLayout layout;   // "arcxy600.dta": the wheel's glyph slots
    display::WheelState wheel;    // the wheel's working state, read by later views
    std::string headerName;       // name shown in the wheel's header instead of the record's (theme chart)
    bool castDone = false;  // a chart has been cast since start-up (the wheel has something to show)

    // The clock, replaceable so that tests see a fixed moment.
    Moment (*now)() = SystemMoment;

    ConfRecord& conf() { return settings.conf; }
    const ConfRecord& conf() const { return settings.conf; }

    // Resolves the places of the current record and casts it; false while a place is
    // unknown (nothing is cast then).
    bool CastCurrent();
};

}  // namespace zori::ui
