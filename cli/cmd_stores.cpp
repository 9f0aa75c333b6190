// zori towns find NAME / zori db init|list|show: the town file and the chart database of a
// working folder (--data DIR, default the current folder: a working folder is where the
// user's own charts live, not the installed data).
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "cli/json.h"
#include "engine/counting.h"
#include "engine/cp1251.h"
#include "stores/ChartDatabase.h"
#include "stores/TownFile.h"

namespace zori::cli {
namespace {

std::string Folder(const Args& a) { return a.get("data", ""); }
std::string U(const std::string& cp1251) { return JsonString(Cp1251ToUtf8(cp1251)); }

int Towns(const Args& a) {
    const auto& p = a.positional();
    if (p.size() != 2 || p[0] != "find") throw UsageError("usage: zori towns find NAME [--data DIR]");
    std::string name = Trim(Utf8ToCp1251(p[1]));
    TownLookup t = FindTown(Folder(a), name);
    if (!t.found) {
        std::printf("{\"name\": %s, \"found\": false}\n", U(name).c_str());
        return 0;
    }
    std::printf("{\"name\": %s, \"found\": true, \"index\": %zu, \"longitude\": %s, \"latitude\": %s}\n",
                U(name).c_str(), t.index, JsonNumber(t.longitude).c_str(), JsonNumber(t.latitude).c_str());
    return 0;
}

void PrintChart(int entry, const NameEntry& e, const DataRecord& d, const std::string& info) {
    auto ev = [](const EventBlock& b) {
        return "{\"index\": " + U(std::string(1, b.index)) + ", \"date\": " + U(b.date) + ", \"time\": " + U(b.time) +
               ", \"zone\": " + U(b.zone) + ", \"place\": " + U(b.place) + "}";
    };
    std::printf(
        "{\"entry\": %d, \"file\": %d, \"record\": %d, \"entry_name\": %s, \"name\": %s, \"sex\": %s, "
        "\"birth_date\": %s, \"birth_time\": %s, \"birth_zone\": %s, \"birth_place\": %s, \"event\": %s, "
        "\"event2\": %s, \"residence\": %s, \"info\": %s}\n",
        entry, e.file, e.record, U(e.name).c_str(), U(d.name).c_str(), U(std::string(1, d.sex)).c_str(),
        U(d.birthDate).c_str(), U(d.birthTime).c_str(), U(d.birthZone).c_str(), U(d.birthPlace).c_str(),
        ev(d.event).c_str(), ev(d.event2).c_str(), U(d.residence).c_str(), U(info).c_str());
}

int Db(const Args& a) {
    const auto& p = a.positional();
    if (p.empty()) throw UsageError("usage: zori db init|list|show K [--horary] [--data DIR]");
    std::string dir = Folder(a);
    std::string prefix = a.has("horary") ? kHoraryPrefix : kOrdinaryPrefix;
    if (p[0] == "init" && p.size() == 1) {
        // Opens the database, creating it (one default chart) when the folder has none.
        DatabaseState st;
        OpenDatabase(dir, prefix, st, Utf8ToCp1251(a.get("town", "МОСКВА")), SystemMoment());
        std::printf("{\"entries\": %d}\n", CountEntries(dir, prefix));
        return 0;
    }
    if (p[0] == "list" && p.size() == 1) {
        if (!FileExists(NamesPath(dir, prefix))) throw IoError(NamesPath(dir, prefix), "open", "no chart database here");
        DatabaseState st;
        std::vector<std::string> items = ListofNames(dir, prefix, st);
        std::printf("[");
        for (std::size_t i = 0; i < items.size(); ++i) {
            int k = ItemPosition(items[i]);
            NameEntry e = ReadEntry(dir, prefix, k + 1);
            std::printf("%s\n {\"item\": %s, \"entry\": %d, \"name\": %s, \"file\": %d, \"record\": %d}",
                        i ? "," : "", U(items[i]).c_str(), k + 1, U(e.name).c_str(), e.file, e.record);
        }
        std::printf("%s]\n", items.empty() ? "" : "\n");
        return 0;
    }
    if (p[0] == "show" && p.size() == 2) {
        long long k = 0;
        try {
            k = StrToInt(p[1]);
        } catch (const ConvertError&) {
            throw UsageError("K must be an entry number from 1");
        }
        if (k < 1) throw UsageError("K must be an entry number from 1");
        int n = CountEntries(dir, prefix);
        if (k > n)
            throw IoError(NamesPath(dir, prefix), "read entry " + std::to_string(k),
                          "the database holds " + std::to_string(n) + " charts");
        NameEntry e = ReadEntry(dir, prefix, static_cast<int>(k));
        std::string info;
        DataRecord d = ReadChart(dir, prefix, e, &info);
        PrintChart(static_cast<int>(k), e, d, info);
        return 0;
    }
    throw UsageError("usage: zori db init|list|show K [--horary] [--data DIR]");
}

Registrar r1("towns", "find NAME [--data DIR]", Towns);
Registrar r2("db", "init|list|show K [--horary] [--data DIR] [--town NAME]", Db);

}  // namespace
}  // namespace zori::cli
