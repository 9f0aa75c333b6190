#include "engine/chart.h"

#include <cmath>
#include <stdexcept>

namespace zori {
namespace {

constexpr Ext kSiderealRate = 1.0027379092558308L;
constexpr Ext kRadToDeg = 1 / kDegToRad;

Ext N360(Ext v) {
    Ext out;
    Norm360(out, v);
    return out;
}

Ext WrapSpeed(Ext d) {
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

Ext AngularDistance(Ext a, Ext b) {
    Ext d = std::fabs(N360(a - b));
    return d > 180 ? 360 - d : d;
}

// hh.mmss... into hours (or degrees), sign kept; `extraSeconds` is added to the seconds.
Ext UnpackSexagesimal(Ext packed, Ext extraSeconds) {
    Ext a = std::fabs(packed);
    Ext whole = std::floor(a);
    Ext f = (a - whole) * 100;
    Ext mm = std::floor(f + 1e-9L);  // 44.0279999... is 44 minutes, not 43 and 99.99 seconds
    Ext ss = (f - mm) * 100;
    Ext v = whole + (mm + (ss + extraSeconds) / 60) / 60;
    return packed < 0 ? -v : v;
}

struct Moment {
    int year, month, day, dayOfYear, leap;
    Ext ut, jd;
};

Moment MomentOf(const std::string& date, const std::string& time, const std::string& zoneText, Ext& zone) {
    DayOfYearResult d = DayOfYear(date);
    zone = ParseHMS(zoneText + "00");
    Moment m{d.year, d.month, d.day, d.dayOfYear, d.leap, ParseHMS(time) - zone, 0};
    NormaliseDayTime(m.ut, m.dayOfYear, m.year, m.leap);
    MonthAndDay(m.dayOfYear, m.leap, m.month, m.day);
    m.jd = JulianDay(m.year, m.dayOfYear, m.ut);
    return m;
}

void SetSignificators(ChartPositions& c, bool day, char sex) {
    bool fem = sex == kSexFemale;
    c.dayFlag = day;
    if (day) {
        c.significators[0] = fem ? 9 : 6;
        c.significators[1] = fem ? 5 : 8;
    } else {
        c.significators[0] = fem ? 5 : 8;
        c.significators[1] = fem ? 9 : 6;
    }
}

}  // namespace

void LoadChartCatalogues(ChartContext& ctx, const std::string& dir) {
    LoadChironTables(ctx.chiron, dir);
    LoadGalaxyCatalogue(ctx.galaxies, dir);
}

Ext GeocentricLatitude(Ext lat) {
    Ext r = lat * kDegToRad;
    return lat - (692.74L * std::sin(2 * r) - 1.163L * std::sin(4 * r) + 0.003L * std::sin(6 * r)) / 3600;
}

Ext MeanObliquity(int year) { return (23.452294444444444L - (year - 1900) * 0.4684L / 3600) * kPi / 180; }

Ext SiderealTimeAt0h(Ext days, Ext t1900) {
    // Whole days to 0h UT of the chart's day. (Rounding |days - 0.5| would put a moment at
    // exactly 0h before 1900 on the previous day.)
    Ext n = std::floor(days);
    Ext s0 = 24 * FracPart(n / 86400 * 236.55536049L) + 6.6791982444444445L + 0.093L * t1900 * t1900 / 3600;
    Normalise(s0, 24, 0);
    return s0;
}

void EquatorialToEcliptic(const Obliquity& o, Ext ra, Ext dec, Ext& lon, Ext& lat) {
    // The rotation about the equinox in its direct form: the quadrant comes from atan2, so
    // the points near the poles and those at RA 0h or 12h exactly come out right too. Double
    // precision (1e-10 arc second) is ample here and keeps the 228 catalogue places of every
    // cast cheap.
    double r = static_cast<double>(ra), d = static_cast<double>(dec);
    double se = static_cast<double>(o.sinEps), ce = static_cast<double>(o.cosEps);
    double sa = std::sin(r), ca = std::cos(r), sd = std::sin(d), cd = std::cos(d);
    lon = N360(static_cast<Ext>(std::atan2(sa * cd * ce + sd * se, ca * cd)) * kRadToDeg);
    double s = sd * ce - cd * se * sa;
    if (s > 1) s = 1;
    if (s < -1) s = -1;
    lat = static_cast<Ext>(std::asin(s)) * kRadToDeg;
}

HouseResult HousesAt(const ChartPositions& c, const GeoPlace& place, int system) {
    return HousesAt(c, place, system, c.ut);
}

HouseResult HousesAt(const ChartPositions& c, const GeoPlace& place, int system, Ext utHours) {
    HouseResult r;
    r.lst = utHours * kSiderealRate + c.s0 + place.lon / 15;
    Normalise(r.lst, 24, 0);
    r.phiPrime = GeocentricLatitude(place.lat) * kDegToRad;
    r.cusps = ComputeCusps(c.obliquity, system, r.phiPrime, r.lst * 15 * kDegToRad);
    return r;
}

CuspTable HousesForRAMC(const ChartPositions& c, const GeoPlace& place, int system, Ext ramc) {
    Obliquity o = Obliquity::FromRadians(MeanObliquity(c.year));
    return ComputeCusps(o, system, GeocentricLatitude(place.lat) * kDegToRad, ramc);
}

bool SunBelowHorizon(Ext asc, Ext sun) {
    if (asc < 180) return asc < sun && sun < asc + 180;
    return sun > asc || sun < asc - 180;
}

TimeCorrection CorrectTime(ChartPositions& c, const GeoPlace& birth, const GeoPlace& event, char code, char sex) {
    const bool fem = sex == kSexFemale;
    const int dayObject = fem ? 9 : 6, nightObject = fem ? 5 : 8;
    TimeCorrection r;
    Ext sun = c.positions[9].lon;
    Ext t = 0;
    int counter = 0, previous = -1;
    for (r.passes = 1; r.passes <= kCorrectTimeMaxPasses; ++r.passes) {
        sun += t * c.speeds[9].lon / 2.4L;
        r.sum += t;
        Ext lstE = c.s0 + kSiderealRate * (c.ut + r.sum) + event.lon / 15;
        Ext lstB = c.s0 + kSiderealRate * (c.ut + r.sum) + birth.lon / 15;
        Normalise(lstE, 24, 0);
        Normalise(lstB, 24, 0);
        Ext asc = AscendantFor(c.obliquity, c.phiPrime, lstB * 15 * kDegToRad, lstB * 15 * kDegToRad);
        int a;
        if (code == 'B') {
            a = dayObject;
            r.dayFlag = true;
            if (SunBelowHorizon(N360(asc), N360(sun))) {
                r.dayFlag = false;
                a = nightObject;
            }
            r.setDayFlag = true;
            r.primary = a;
        } else {
            a = code - '0';
        }
        if (counter == 0)
            counter = 1;
        else if (a != previous)
            ++counter;
        previous = a;
        int used = a;
        if (counter >= 4) {  // the object keeps changing: settle on the day ruler
            used = dayObject;
            r.dayFlag = true;
            r.setDayFlag = true;
            r.primary = used;
        }
        Ext p = N360(c.positions[used].lon + c.speeds[used].lon * r.sum / 2.4L);
        Ext mcE = MCFromRAMC(c.obliquity, lstE * 15 * kDegToRad) * kRadToDeg;
        Ext k = FracPart((c.jd2 - c.jd) / 365);
        Ext g = N360(p - 30 * k);
        Ext target = 30 * IntPart(mcE / 30) + std::fmod(g, static_cast<Ext>(30));
        if (mcE - target > 15) target += 30;
        if (target - mcE > 15) target -= 30;
        target = N360(target);
        Ext o = RAFromLongitude(c.obliquity, target * kDegToRad) * kRadToDeg - 15 * lstE;
        Normalise(o, 360, -180);
        if (o > 180) o -= 360;
        t = o / kSiderealRate / 15;
        c.jd += t / 24;
        if (std::fabs(o) <= 0.016L) {
            r.converged = true;
            break;
        }
    }
    if (r.passes > kCorrectTimeMaxPasses) r.passes = kCorrectTimeMaxPasses;
    return r;
}

ChartPositions ComputeChart(ChartContext& ctx, const GeoPlace& birth, const GeoPlace& residence,
                            const GeoPlace& event, DataRecord& rec) {
    if (!ctx.positions) throw std::logic_error("ComputeChart: the context has no ephemeris");
    ChartPositions c;
    // 1-2. The birth moment and the event moment.
    Ext zone = 0, eventZone = 0;
    Moment m = MomentOf(rec.birthDate, rec.birthTime, rec.birthZone, zone);
    c.year = m.year;
    c.month = m.month;
    c.day = m.day;
    c.dayOfYear = m.dayOfYear;
    c.leap = m.leap;
    c.ut = m.ut;
    c.jd = m.jd;
    const char code = rec.event.index;
    const bool correcting = code != 'N' && ctx.timeCorrection;
    try {
        Moment e = MomentOf(rec.event.date, rec.event.time, rec.event.zone, eventZone);
        c.jd2 = e.jd;
        c.ut2 = e.ut;
    } catch (const ConvertError&) {
        if (correcting) throw;
        c.jd2 = c.jd;  // no event entered and none needed
        c.ut2 = c.ut;
    }
    c.days = c.jd - 2415020.5L;
    c.t1900 = c.days / 36525;
    // 3-4. Sidereal time, obliquity, houses of the birth place.
    c.s0 = SiderealTimeAt0h(c.days, c.t1900);
    c.obliquity = Obliquity::FromRadians(MeanObliquity(c.year));
    // The birth cusps themselves are computed once the moment is final (step 13).
    c.phiPrime = GeocentricLatitude(birth.lat) * kDegToRad;
    c.lst = c.ut * kSiderealRate + c.s0 + birth.lon / 15;
    Normalise(c.lst, 24, 0);
    // 5-6. Positions at JD and JD + 0.1; speeds.
    PositionTable second{};
    ctx.positions(c.positions, c.jd);
    ctx.positions(second, c.jd + 0.1L);
    for (int i = 0; i <= 10; ++i) {
        Normalise(c.positions[i].lon, 360, 0);
        Normalise(second[i].lon, 360, 0);
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}) {
        c.speeds[i].lon = WrapSpeed(second[i].lon - c.positions[i].lon);
        c.speeds[i].lat = second[i].lat - c.positions[i].lat;
    }
    // 7. Time correction from the event.
    Ext utForHouses = c.ut;
    TimeCorrection tc;
    if (correcting) {
        tc = CorrectTime(c, birth, event, code, rec.sex);
        utForHouses = c.ut + tc.sum;  // hours from 0h of the day S0 belongs to
        c.ut += tc.sum;
        NormaliseDayTime(c.ut, c.dayOfYear, c.year, c.leap);
        MonthAndDay(c.dayOfYear, c.leap, c.month, c.day);
        // The record keeps local time: the corrected UT plus its zone.
        Ext local = c.ut + zone;
        int doy = c.dayOfYear, year = c.year, leap = c.leap, month, day;
        NormaliseDayTime(local, doy, year, leap);
        if (local >= 24) {  // exactly midnight belongs to the next day in the entry field
            local -= 24;
            NormaliseDayTime(local, ++doy, year, leap);
        }
        MonthAndDay(doy, leap, month, day);
        rec.birthTime = FormatHMS(local);
        rec.birthDate = FormatDate(day, month, year);
        PositionTable again{};
        ctx.positions(again, c.jd);
        for (int i = 0; i <= 10; ++i) Normalise(again[i].lon, 360, 0);
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14}) c.positions[i] = again[i];
    }
    // 8-12. Apogee, mean node, mean apogee, the cyclic points.
    c.positions[14].lon = N360(c.positions[14].lon + 180);
    c.positions[13] = {N360(259.183275L - 360 * FracPart(1934.142L * c.t1900 / 360) + 0.002078L * c.t1900 * c.t1900), 0};
    c.speeds[13] = {-0.0052953921971252566L, 0};
    c.positions[15] = {N360(153.9833L + 360 * FracPart(c.days / 3232)), 0};
    c.speeds[15] = {0.011138613861386138L, 0};
    c.positions[11] = {N360(139.18L + 360 * FracPart(c.days / 7 / 365.2422L)), 0};
    c.speeds[11] = {0.014080676172844055L, 0};
    c.positions[10] = {N360(170.7L + 360 * FracPart(c.days / 705.2L / 365.2422L)), 0};
    c.speeds[10] = {0.0001397684815795638L, 0};
    if (AngularDistance(c.positions[10].lon, c.positions[9].lon) > 90) c.speeds[10].lon = -c.speeds[10].lon;
    for (int i = 0; i <= 12; ++i) c.positions[i].lon = N360(c.positions[i].lon);
    // 13. Cusps of the birth place.
    HouseResult h = HousesAt(c, birth, ctx.houseSystem, utForHouses);
    c.cusps = h.cusps;
    if (correcting) c.lst = h.lst;
    // 14. Day flag and significators.
    if (tc.setDayFlag)
        SetSignificators(c, tc.dayFlag, rec.sex);
    else
        SetSignificators(c, !SunBelowHorizon(c.cusps[1], c.positions[9].lon), rec.sex);
    // 15. Cusps of the residence.
    if (rec.residence == rec.birthPlace && residence.lon == birth.lon && residence.lat == birth.lat)
        c.localCusps = c.cusps;
    else
        c.localCusps = HousesAt(c, residence, ctx.houseSystem, utForHouses).cusps;
    // 16. Galaxies: equinox 1950, precession 50" a year added to the longitude.
    for (int i = 0; i < kGalaxyCount; ++i) {
        const GalaxyEntry& g = ctx.galaxies.entries[i];
        Ext lon, lat;
        EquatorialToEcliptic(c.obliquity, UnpackMinutes(g.ra) * 15 * kDegToRad, UnpackMinutes(g.dec) * kDegToRad, lon,
                             lat);
        c.galaxies[i] = {N360(lon + (c.year - 1950) * 0.013888888888888888L), lat};
    }
    // 17. Stars: epoch 1975 moved by the annual changes.
    const Ext years = c.year - 1975;
    for (int i = 0; i < kStarCount; ++i) {
        const StarRecord& s = kStarCatalogue[i];
        Ext ra = UnpackSexagesimal(s.ra, s.raChange * years) * 15 * kDegToRad;
        Ext dec = UnpackSexagesimal(s.dec, (s.dec < 0 ? -1 : 1) * s.decChange * years) * kDegToRad;
        EquatorialToEcliptic(c.obliquity, ra, dec, c.stars[i].lon, c.stars[i].lat);
    }
    // 18. Chiron.
    ChironResult ch = ChironAt(ctx.chiron, c.year, c.month, c.day, c.ut);
    c.positions[16] = {ch.lon, 0};
    c.speeds[16] = {ch.speed, 0};
    return c;
}

}  // namespace zori
