#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/chart.h"
#include "engine/cp1251.h"
#include "aspects/tables.h"
#include "stores/ChartDatabase.h"
#include "stores/TownFile.h"

namespace zori::cli {
namespace {

void CheckMoment(const std::string& what, const std::string& date, const std::string& time, const std::string& zone) {
    if (!MatchesPattern(date, "####s####")) throw UsageError("--" + what + "date must be DDMM+YYYY or DDMM-YYYY");
    int month = std::stoi(date.substr(2, 2));
    if (month < 1 || month > 12) throw UsageError("--" + what + "date: month must be 01..12");
    if (!MatchesPattern(time, "######")) throw UsageError("--" + what + "time must be HHMMSS");
    if (!MatchesPattern(zone, "s####")) throw UsageError("--" + what + "zone must be +HHMM or -HHMM");
}

GeoPlace Place(const Args& a, const std::string& lonName, const std::string& latName, const GeoPlace* fallback) {
    GeoPlace p;
    if (fallback && !a.has(lonName) && !a.has(latName)) return *fallback;
    p.lon = a.number(lonName);
    p.lat = latName.empty() ? 0 : a.number(latName);
    if (p.lon < -180 || p.lon > 180) throw UsageError("--" + lonName + " must be within -180..180");
    if (p.lat < -90 || p.lat > 90) throw UsageError("--" + latName + " must be within -90..90");
    return p;
}

void ReadArguments(const Args& a, DataRecord& rec, GeoPlace& birth, GeoPlace& residence, GeoPlace& event);
int PrintChart(DataRecord& rec, const GeoPlace& birth, const GeoPlace& residence, const GeoPlace& event,
               int houseSystem, const std::string& data);

// The house system the working folder starts with ("hsystem.dta"), or the fallback.
int LoadHouseSystemOr(const std::string& dir, int fallback) {
    std::string path = JoinPath(dir, "hsystem.dta");
    if (!FileExists(path)) return fallback;
    return LoadHouseSystem(path);
}

std::string Pair(const EclipticPos& p) { return "[" + JsonNumber(p.lon) + ", " + JsonNumber(p.lat) + "]"; }

template <class T>
std::string Cusps(const T& t) {
    std::string s = "[";
    for (int k = 1; k <= 12; ++k) s += (k > 1 ? ", " : "") + JsonNumber(t[k]);
    return s + "]";
}

// A stored chart of the working folder: its places come from the town file there.
int StoredChart(const Args& a, DataRecord& rec, GeoPlace& birth, GeoPlace& residence, GeoPlace& event,
                const std::string& data) {
    long double k = a.number("entry");
    std::string prefix = a.has("horary") ? kHoraryPrefix : kOrdinaryPrefix;
    int count = CountEntries(data, prefix);
    if (k < 1 || k > count || k != static_cast<int>(k))
        throw UsageError("--entry must be 1.." + std::to_string(count) + " (entries of the " +
                         (prefix.empty() ? "ordinary" : "horary") + " database)");
    NameEntry e = ReadEntry(data, prefix, static_cast<int>(k));
    rec = ReadChart(data, prefix, e, nullptr);
    PlaceState places;
    ResolvePlaces(data, rec, places);
    if (places.anyUnknown()) {
        int f = places.firstUnknown();
        const std::string& name = f == kBirthPlaceFlag ? rec.birthPlace : f == kEventPlaceFlag ? rec.event.place : rec.residence;
        throw IoError(TownPath(data), "find town", "\"" + Cp1251ToUtf8(Trim(name)) + "\" is not in the town file");
    }
    birth = {places.birth.longitude, places.birth.latitude};
    residence = {places.residence.longitude, places.residence.latitude};
    event = {places.event.longitude, places.event.latitude};
    return 0;
}

int Chart(const Args& a) {
    DataRecord rec;
    // A stored chart lives in a working folder (the current one unless told); a chart from
    // arguments needs only the theory files.
    std::string data = a.get("data", a.has("entry") ? std::string(".") : DefaultDataDir());
    if (data.empty()) throw UsageError("--data needs a folder");
    GeoPlace birth, residence, event;
    int houseSystem = 1;
    if (a.has("entry")) {
        StoredChart(a, rec, birth, residence, event, data);
        houseSystem = LoadHouseSystemOr(data, 1);
    } else {
        houseSystem = 0;
        ReadArguments(a, rec, birth, residence, event);
    }
    if (a.has("system")) {
        long double sys = a.number("system");
        if (sys != 0 && sys != 1 && sys != 2 && sys != 3) throw UsageError("--system must be 0, 1, 2 or 3");
        houseSystem = static_cast<int>(sys);
    }
    return PrintChart(rec, birth, residence, event, houseSystem, data);
}

void ReadArguments(const Args& a, DataRecord& rec, GeoPlace& birth, GeoPlace& residence, GeoPlace& event) {
    rec.birthDate = a.required("date");
    rec.birthTime = a.required("time");
    rec.birthZone = a.required("zone");
    CheckMoment("", rec.birthDate, rec.birthTime, rec.birthZone);
    birth = Place(a, "lon", "lat", nullptr);
    residence = Place(a, "res-lon", "res-lat", &birth);
    rec.birthPlace = "birth";
    rec.residence = (residence.lon == birth.lon && residence.lat == birth.lat) ? "birth" : "residence";

    std::string sex = a.get("sex", "0");
    if (sex == "0")
        rec.sex = '0';
    else if (Utf8ToCp1251(sex) == std::string(1, kSexMale))
        rec.sex = kSexMale;
    else if (Utf8ToCp1251(sex) == std::string(1, kSexFemale))
        rec.sex = kSexFemale;
    else
        throw UsageError("--sex must be М, Ж or 0");

    std::string index = a.get("event-index", "N");
    if (index.size() != 1 || !(index[0] == 'N' || index[0] == 'B' || (index[0] >= '0' && index[0] <= '9')))
        throw UsageError("--event-index must be N, B or a digit 0..9");
    rec.event.index = index[0];
    event = birth;
    if (rec.event.index != 'N') {
        rec.event.date = a.required("event-date");
        rec.event.time = a.required("event-time");
        rec.event.zone = a.required("event-zone");
        CheckMoment("event-", rec.event.date, rec.event.time, rec.event.zone);
        event.lon = a.number("event-lon");
        if (event.lon < -180 || event.lon > 180) throw UsageError("--event-lon must be within -180..180");
    }
    rec.event2 = rec.event;
}

int PrintChart(DataRecord& rec, const GeoPlace& birth, const GeoPlace& residence, const GeoPlace& event,
               int houseSystem, const std::string& data) {
    TempFolder tmp;
    Ephemeris eph(data, tmp.path());
    ChartContext ctx;
    UseEphemeris(ctx, eph);
    LoadChartCatalogues(ctx, data);
    ctx.houseSystem = houseSystem;
    ChartPositions c = ComputeChart(ctx, birth, residence, event, rec);

    std::string s = "{";
    s += "\"jd\": " + JsonNumber(c.jd) + ", \"year\": " + std::to_string(c.year) +
         ", \"month\": " + std::to_string(c.month) + ", \"day\": " + std::to_string(c.day) +
         ", \"dayOfYear\": " + std::to_string(c.dayOfYear) + ", \"leap\": " + std::to_string(c.leap) +
         ", \"ut\": " + JsonNumber(c.ut) + ", \"jd2\": " + JsonNumber(c.jd2) + ", \"ut2\": " + JsonNumber(c.ut2) +
         ", \"days\": " + JsonNumber(c.days) + ", \"t1900\": " + JsonNumber(c.t1900) +
         ", \"s0\": " + JsonNumber(c.s0) + ", \"lst\": " + JsonNumber(c.lst) +
         ", \"eps\": " + JsonNumber(c.obliquity.eps) + ", \"phiPrime\": " + JsonNumber(c.phiPrime);
    s += ", \"name\": " + JsonString(Cp1251ToUtf8(rec.name)) + ", \"houseSystem\": " + std::to_string(houseSystem);
    s += ", \"birthDate\": " + JsonString(Cp1251ToUtf8(rec.birthDate)) +
         ", \"birthTime\": " + JsonString(Cp1251ToUtf8(rec.birthTime));
    s += ", \"objects\": [";
    for (int i = 0; i <= 16; ++i) {
        s += std::string(i ? ", " : "") + "{\"n\": " + std::to_string(i) + ", \"lon\": " + JsonNumber(c.positions[i].lon) +
             ", \"lat\": " + JsonNumber(c.positions[i].lat) + ", \"speedLon\": " + JsonNumber(c.speeds[i].lon) +
             ", \"speedLat\": " + JsonNumber(c.speeds[i].lat) + "}";
    }
    s += "], \"cusps\": " + Cusps(c.cusps) + ", \"localCusps\": " + Cusps(c.localCusps);
    s += ", \"dayFlag\": " + std::string(c.dayFlag ? "true" : "false") + ", \"significators\": [" +
         std::to_string(c.significators[0]) + ", " + std::to_string(c.significators[1]) + "]";
    s += ", \"stars\": [";
    for (int i = 0; i < kStarCount; ++i) s += (i ? ", " : "") + Pair(c.stars[i]);
    s += "], \"galaxies\": [";
    for (int i = 0; i < kGalaxyCount; ++i) s += (i ? ", " : "") + Pair(c.galaxies[i]);
    s += "]}";
    std::printf("%s\n", s.c_str());
    return 0;
}

Registrar r("chart",
            "--date DDMM+YYYY --time HHMMSS --zone +HHMM --lon DEG --lat DEG [--res-lon DEG --res-lat DEG] "
            "[--system 0..3] [--sex М|Ж|0] [--event-index N|B|0..9 --event-date DDMM+YYYY --event-time HHMMSS "
            "--event-zone +HHMM --event-lon DEG] [--data DIR] [--json]\n"
            "  zori chart --entry K [--horary] [--system 0..3] [--data WORKING_FOLDER] [--json]",
            Chart);

}  // namespace
}  // namespace zori::cli
