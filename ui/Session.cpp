#include "ui/Session.h"

namespace zori::ui {

Session::Session(std::string folder)
    : dir(std::move(folder)), ephemeris(std::make_unique<Ephemeris>(dir)) {
    UseEphemeris(ctx, *ephemeris);
}

bool Session::CastCurrent() {
    ctx.houseSystem = settings.houseSystem;
    bool ok = CastCurrentChart(dir, ctx, chart, settings.conf, places, db.current, db.currentName);
    if (ok) castDone = true;
    return ok;
}

}  // namespace zori::ui
