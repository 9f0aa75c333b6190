#include <cstdio>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/counting.h"

namespace zori::cli {
namespace {

int Time(const Args& a) {
    std::string date = a.required("date"), time = a.required("time"), zone = a.required("zone");
    if (!MatchesPattern(date, "####s####")) throw UsageError("--date must be DDMM+YYYY or DDMM-YYYY");
    if (!MatchesPattern(time, "######")) throw UsageError("--time must be HHMMSS");
    if (!MatchesPattern(zone, "s####")) throw UsageError("--zone must be +HHMM or -HHMM");
    int month = std::stoi(date.substr(2, 2));
    if (month < 1 || month > 12) throw UsageError("--date: month must be 01..12");
    Ext jd = 0;
    int wd = JulianDayFromText(date, zone, time, jd);
    std::printf("{\"jd\": %s, \"weekday\": %d}\n", JsonNumber(jd).c_str(), wd);
    return 0;
}

int CalDate(const Args& a) {
    Ext jd = a.number("jd");
    std::string zone = a.required("zone");
    if (!MatchesPattern(zone, "s####")) throw UsageError("--zone must be +HHMM or -HHMM");
    CalendarDate d = CalendarFromJD(jd, ParseHMS(zone + "00"));
    std::printf("{\"year\": %d, \"month\": %d, \"day\": %d, \"hours\": %s}\n", d.year, d.month, d.day,
                JsonNumber(d.hours).c_str());
    return 0;
}

Registrar r1("time", "--date DDMM+YYYY --time HHMMSS --zone +HHMM", Time);
Registrar r2("caldate", "--jd JD --zone +HHMM", CalDate);

}  // namespace
}  // namespace zori::cli
