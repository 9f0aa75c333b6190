#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/chart.h"
#include "engine/cp1251.h"

namespace zori::cli {
namespace {

bool Matches(const std::string& s, const char* pattern) {
    // '#' digit, 's' sign, anything else literal
    std::size_t n = std::char_traits<char>::length(pattern);
    if (s.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char p = pattern[i], c = s[i];
        if (p == '#' && !(c >= '0' && c <= '9')) return false;
        if (p == 's' && c != '+' && c != '-') return false;
    }
    return true;
}

void CheckMoment(const std::string& what, const std::string& date, const std::string& time, const std::string& zone) {
    if (!Matches(date, "####s####")) throw UsageError("--" + what + "date must be DDMM+YYYY or DDMM-YYYY");
    int month = std::stoi(date.substr(2, 2));
    if (month < 1 || month > 12) throw UsageError("--" + what + "date: month must be 01..12");
    if (!Matches(time, "######")) throw UsageError("--" + what + "time must be HHMMSS");
    if (!Matches(zone, "s####")) throw UsageError("--" + what + "zone must be +HHMM or -HHMM");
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

// "lb.dat" is a by-product: it goes to a private temporary folder removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string base = (std::filesystem::temp_directory_path() / "zori-chart-XXXXXX").string();
        if (::mkdtemp(base.data()) == nullptr) throw IoError(base, "create folder", "cannot create");
        path_ = base;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string Pair(const EclipticPos& p) { return "[" + JsonNumber(p.lon) + ", " + JsonNumber(p.lat) + "]"; }

template <class T>
std::string Cusps(const T& t) {
    std::string s = "[";
    for (int k = 1; k <= 12; ++k) s += (k > 1 ? ", " : "") + JsonNumber(t[k]);
    return s + "]";
}

int Chart(const Args& a) {
    DataRecord rec;
    rec.birthDate = a.required("date");
    rec.birthTime = a.required("time");
    rec.birthZone = a.required("zone");
    CheckMoment("", rec.birthDate, rec.birthTime, rec.birthZone);
    GeoPlace birth = Place(a, "lon", "lat", nullptr);
    GeoPlace residence = Place(a, "res-lon", "res-lat", &birth);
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
    GeoPlace event = birth;
    if (rec.event.index != 'N') {
        rec.event.date = a.required("event-date");
        rec.event.time = a.required("event-time");
        rec.event.zone = a.required("event-zone");
        CheckMoment("event-", rec.event.date, rec.event.time, rec.event.zone);
        event.lon = a.number("event-lon");
        if (event.lon < -180 || event.lon > 180) throw UsageError("--event-lon must be within -180..180");
    }
    rec.event2 = rec.event;

    long double sys = a.number("system", 0);
    if (sys != 0 && sys != 1 && sys != 2 && sys != 3) throw UsageError("--system must be 0, 1, 2 or 3");
    std::string data = a.get("data", DefaultDataDir());
    if (data.empty()) throw UsageError("--data needs a folder");

    TempFolder tmp;
    Ephemeris eph(data, tmp.path());
    ChartContext ctx;
    UseEphemeris(ctx, eph);
    LoadChartCatalogues(ctx, data);
    ctx.houseSystem = static_cast<int>(sys);
    ChartPositions c = ComputeChart(ctx, birth, residence, event, rec);

    std::string s = "{";
    s += "\"jd\": " + JsonNumber(c.jd) + ", \"year\": " + std::to_string(c.year) +
         ", \"month\": " + std::to_string(c.month) + ", \"day\": " + std::to_string(c.day) +
         ", \"dayOfYear\": " + std::to_string(c.dayOfYear) + ", \"leap\": " + std::to_string(c.leap) +
         ", \"ut\": " + JsonNumber(c.ut) + ", \"jd2\": " + JsonNumber(c.jd2) + ", \"ut2\": " + JsonNumber(c.ut2) +
         ", \"days\": " + JsonNumber(c.days) + ", \"t1900\": " + JsonNumber(c.t1900) +
         ", \"s0\": " + JsonNumber(c.s0) + ", \"lst\": " + JsonNumber(c.lst) +
         ", \"eps\": " + JsonNumber(c.obliquity.eps) + ", \"phiPrime\": " + JsonNumber(c.phiPrime);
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
            "--event-zone +HHMM --event-lon DEG] [--data DIR] [--json]",
            Chart);

}  // namespace
}  // namespace zori::cli
