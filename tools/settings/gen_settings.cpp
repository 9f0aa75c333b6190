// Writes the standard settings files from the tables in data/settings:
//   object_orbs.tsv -> "ps0.dta", "ps.dta", and by the pair rule "sg0.dta", "sg.dta"
//   aspects.tsv     -> "aspects.dta", "asp0.dta", "asp.dta", "asp1.dta", "aspp.dta", "minor.ttt"
//   conf.tsv        -> "conf.rec"
//   general.tsv     -> "fon.dta", "hsystem.dta", "engl.dta"
// Usage: gen_settings SOURCE_DIR OUT_DIR
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "aspects/ConfRecord.h"
#include "aspects/orbs.h"
#include "aspects/tables.h"
#include "engine/cp1251.h"
#include "engine/zfile.h"

using namespace zori;

namespace {

using Row = std::vector<std::string>;

// Tab-separated rows; '#' comment lines and the header line (the first other line) skipped.
std::vector<Row> ReadTsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::vector<Row> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        Row r;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t')) r.push_back(f);
        rows.push_back(r);
    }
    return rows;
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

long long Int(const std::string& s, const std::string& where) {
    try {
        std::size_t n = 0;
        long long v = std::stoll(s, &n, 0);
        if (n != s.size()) Fail(where + ": not an integer: " + s);
        return v;
    } catch (const std::logic_error&) {
        Fail(where + ": not an integer: " + s);
    }
}

Ext Num(const std::string& s, const std::string& where) {
    auto v = ParseGridNumber(s, '.');
    if (!v) Fail(where + ": empty number");
    return *v;
}

void Need(const Row& r, std::size_t n, const std::string& where) {
    if (r.size() < n) Fail(where + ": expected " + std::to_string(n) + " columns");
}

ObjectOrbs ReadObjectOrbs(const std::string& path) {
    auto rows = ReadTsv(path);
    if (rows.size() != kClassCount) Fail(path + ": expected 21 classes");
    ObjectOrbs t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::string where = path + " row " + std::to_string(i);
        Need(r, 6, where);
        if (Int(r[0], where) != static_cast<long long>(i)) Fail(where + ": classes out of order");
        auto& c = t.cls[i];
        c.applying = static_cast<double>(Num(r[2], where));
        c.separating = static_cast<double>(Num(r[3], where));
        c.applyingOn = static_cast<std::uint8_t>(Int(r[4], where) != 0);
        c.separatingOn = static_cast<std::uint8_t>(Int(r[5], where) != 0);
    }
    return t;
}

std::string AngleText(long long k, long long n) {
    // Two decimals at most, trailing zeros dropped: 72, 22.5, 51.43.
    long long hundredths = (36000 * k * 2 + n) / (2 * n);
    std::string s = std::to_string(hundredths / 100);
    long long frac = hundredths % 100;
    if (frac != 0) {
        s += '.';
        s += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
    }
    return s;
}

struct AspectData {
    AspectAngles angles;
    AspectTable table;
    MinorNames names;
};

AspectData ReadAspects(const std::string& path) {
    auto rows = ReadTsv(path);
    if (rows.size() != kAspectCount) Fail(path + ": expected 65 aspects");
    AspectData d;
    const long long mainAngles[kMainAspectCount] = {0, 30, 60, 90, 120, 150, 180};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::string where = path + " row " + std::to_string(i);
        Need(r, 5, where);
        if (Int(r[0], where) != static_cast<long long>(i)) Fail(where + ": aspects out of order");
        auto slash = r[1].find('/');
        if (slash == std::string::npos) Fail(where + ": fraction k/n expected");
        long long k = Int(r[1].substr(0, slash), where);
        long long n = Int(r[1].substr(slash + 1), where);
        if (n <= 0 || k < 0 || 2 * k > n) Fail(where + ": fraction outside 0..1/2");
        d.angles.angle[i] = 360.0L * static_cast<Ext>(k) / static_cast<Ext>(n);
        if (i < kMainAspectCount && d.angles.angle[i] != mainAngles[i]) Fail(where + ": main aspect angle");
        d.table.orb[i] = Num(r[2], where);
        d.table.inUse[i] = static_cast<std::int32_t>(Int(r[3], where));
        d.table.colour[i] = static_cast<std::int32_t>(Int(r[4], where));
        if (i >= kMainAspectCount) {
            // "fraction=angle" and a closing degree sign, which the grid leaves out.
            std::string text = r[1] + "=" + AngleText(k, n) + "\xB0";
            if (text.size() > kMinorNameCapacity) Fail(where + ": name too long");
            d.names.text[static_cast<std::size_t>(MinorNameIndex(static_cast<int>(i)))] = text;
        }
    }
    return d;
}

ConfRecord ReadConf(const std::string& path) {
    ConfRecord c;
    for (const Row& r : ReadTsv(path)) {
        std::string where = path + " " + (r.empty() ? std::string() : r[0]);
        Need(r, 2, where);
        if (r[0] == "DefaultTown") {
            c.DefaultTown = Utf8ToCp1251(r[1]);
            if (c.DefaultTown.size() > kDefaultTownCapacity) Fail(where + ": too long");
            continue;
        }
        int off = ConfWordOffset(r[0]);
        if (off < 0) Fail(where + ": no such word");
        c.At(static_cast<std::size_t>(off)) = static_cast<std::int32_t>(Int(r[1], where));
    }
    // The shipped record starts the program as a normal exit would leave it.
    ConfRecord check = c;
    ResetModeWordsForExit(check, false);
    if (!(check == c)) Fail(path + ": mode words differ from what leaving the program stores");
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_settings SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    try {
        ObjectOrbs orbs = ReadObjectOrbs(JoinPath(src, "object_orbs.tsv"));
        PairOrbs pairs = ComputePairOrbs(orbs);
        AspectData asp = ReadAspects(JoinPath(src, "aspects.tsv"));
        ConfRecord conf = ReadConf(JoinPath(src, "conf.tsv"));
        BackColour back;
        int houseSystem = -1;
        int language = -1;
        for (const Row& r : ReadTsv(JoinPath(src, "general.tsv"))) {
            Need(r, 2, "general.tsv");
            if (r[0] == "BackColour") back.colour = static_cast<std::int32_t>(Int(r[1], "BackColour"));
            else if (r[0] == "HouseSystem") houseSystem = static_cast<int>(Int(r[1], "HouseSystem"));
            else if (r[0] == "Language") language = static_cast<int>(Int(r[1], "Language"));
            else Fail("general.tsv: unknown setting " + r[0]);
        }

        WriteObjectOrbs(JoinPath(out, kObjectOrbsStdFile), orbs);
        WriteObjectOrbs(JoinPath(out, kObjectOrbsFile), orbs);
        WritePairOrbs(JoinPath(out, kPairOrbsStdFile), pairs);
        WritePairOrbs(JoinPath(out, kPairOrbsFile), pairs);
        WriteAspectAngles(JoinPath(out, kAspectAnglesFile), asp.angles);
        for (const char* f : {kAspectTableStdFile, kAspectTableFile, kAspectTable1File, kAspectTableCalendarFile})
            WriteAspectTable(JoinPath(out, f), asp.table);
        WriteMinorNames(JoinPath(out, kMinorNamesFile), asp.names);
        WriteConfRecord(JoinPath(out, kConfFile), conf);
        WriteBackColour(JoinPath(out, kBackColourFile), back);
        WriteHouseSystem(JoinPath(out, kHouseSystemFile), houseSystem);
        if (language != 0 && language != 1) Fail("general.tsv: Language must be 0 or 1");
        WriteWholeFileAtomic(JoinPath(out, "engl.dta"), Bytes{static_cast<std::uint8_t>(language)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_settings: %s\n", e.what());
        return 1;
    }
    return 0;
}
