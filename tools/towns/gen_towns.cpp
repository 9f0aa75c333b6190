// gen_towns TOWNS.TSV OUTDIR: writes OUTDIR/geo.dta, the town file that ships with the
// program, and OUTDIR/towns_tz.tsv, the time zone of every town in it.
//
// Names are Russian, upper case, cp1251, at most 30 characters (the place fields of a chart
// hold 30, so a longer town name could never be typed into one). Letters that the Russian
// keyboard lacks (Ukrainian, Tajik) become their Russian counterparts and Ё is written Е;
// towns without any Cyrillic name get a Russian transcription of their Latin name. Towns
// sharing a name keep the most populous under the plain name; the others are told apart by
// their country or by the nearest regional centre in brackets, e.g. "ЗАРЕЧНЫЙ (ПЕНЗА)".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/counting.h"
#include "stores/TownFile.h"

using namespace zori;

namespace {

struct Row {
    std::string id, ascii, ru, country, timezone, feature;
    long double lat = 0, lon = 0;  // parsed straight to extended: the file keeps every digit
    long long population = 0;
    std::string base;   // cp1251 upper-case name before disambiguation
    std::string name;   // final cp1251 name
    bool transcribed = false;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    std::istringstream in(line);
    while (std::getline(in, cur, '\t')) f.push_back(cur);
    if (!line.empty() && line.back() == '\t') f.emplace_back();
    return f;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

// Letters outside the Russian alphabet, as a Russian writer would type them.
std::string Russify(std::string s) {
    static const char* const map[][2] = {
        {"і", "и"}, {"І", "И"}, {"ї", "и"}, {"Ї", "И"}, {"є", "е"}, {"Є", "Е"}, {"ґ", "г"}, {"Ґ", "Г"},
        {"ғ", "г"}, {"Ғ", "Г"}, {"ҳ", "х"}, {"Ҳ", "Х"}, {"ҷ", "ч"}, {"Ҷ", "Ч"}, {"қ", "к"}, {"Қ", "К"},
        {"ӣ", "и"}, {"Ӣ", "И"}, {"ӯ", "у"}, {"Ӯ", "У"}, {"ў", "у"}, {"Ў", "У"}, {"’", "'"}, {"ʼ", "'"},
    };
    for (auto& m : map) s = ReplaceAll(s, m[0], m[1]);
    return s;
}

bool IsVowel(char c) { return std::string("aeiouy").find(c) != std::string::npos; }

// A Russian transcription of a Latin (mostly romanised Russian or Turkic) name.
std::string Transcribe(const std::string& latin) {
    std::string s;
    for (char c : latin) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    static const std::pair<const char*, const char*> multi[] = {
        {"shch", "щ"}, {"zh", "ж"}, {"kh", "х"}, {"ts", "ц"}, {"ch", "ч"}, {"sh", "ш"}, {"yu", "ю"},
        {"ya", "я"},   {"yo", "ё"}, {"ye", "е"}, {"ph", "ф"}, {"th", "т"}, {"ee", "и"}, {"oo", "у"},
        {"ou", "у"},   {"x", "кс"},
    };
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (auto& [from, to] : multi) {
            std::size_t n = std::char_traits<char>::length(from);
            if (s.compare(i, n, from) == 0) {
                out += to;
                i += n;
                done = true;
                break;
            }
        }
        if (done) continue;
        char c = s[i];
        bool wordStart = i == 0 || s[i - 1] == ' ' || s[i - 1] == '-';
        const char* r = nullptr;
        switch (c) {
        case 'a': r = "а"; break;
        case 'b': r = "б"; break;
        case 'c': r = (i + 1 < s.size() && (s[i + 1] == 'e' || s[i + 1] == 'i')) ? "с" : "к"; break;
        case 'd': r = "д"; break;
        case 'e': r = wordStart ? "э" : "е"; break;
        case 'f': r = "ф"; break;
        case 'g': r = "г"; break;
        case 'h': r = "х"; break;
        case 'i': r = "и"; break;
        case 'j': r = "дж"; break;
        case 'k': r = "к"; break;
        case 'l': r = "л"; break;
        case 'm': r = "м"; break;
        case 'n': r = "н"; break;
        case 'o': r = "о"; break;
        case 'p': r = "п"; break;
        case 'q': r = "к"; break;
        case 'r': r = "р"; break;
        case 's': r = "с"; break;
        case 't': r = "т"; break;
        case 'u': r = "у"; break;
        case 'v': r = "в"; break;
        case 'w': r = "в"; break;
        case 'y': r = (i > 0 && !IsVowel(s[i - 1]) && !wordStart) ? "ы" : "й"; break;
        case 'z': r = "з"; break;
        case ' ': r = " "; break;
        case '-': r = "-"; break;
        case '\'': r = "ь"; break;  // the soft sign of the usual romanisation
        default: r = (c >= '0' && c <= '9') ? nullptr : ""; break;
        }
        if (r)
            out += r;
        else
            out.push_back(c);
        ++i;
    }
    return out;
}

std::string Cut(const std::string& s, std::size_t n) { return Trim(s.size() > n ? s.substr(0, n) : s); }

std::string Compose(const std::string& base, const std::string& qual) {
    std::size_t room = 30;
    std::string q = qual;
    if (base.size() + q.size() + 3 > room) q = Cut(q, std::max<std::size_t>(room - std::min(room, base.size() + 3), 3));
    std::string b = base;
    if (b.size() + q.size() + 3 > room) b = Cut(b, room - q.size() - 3);
    return b + " (" + q + ")";
}

double Distance(const Row& a, const Row& b) {
    const long double k = 3.14159265358979323846L / 180;
    long double x = std::sin(a.lat * k) * std::sin(b.lat * k) +
               std::cos(a.lat * k) * std::cos(b.lat * k) * std::cos((a.lon - b.lon) * k);
    return static_cast<double>(std::acos(std::clamp(x, -1.0L, 1.0L)));
}

const std::map<std::string, const char*>& CountryNames() {
    static const std::map<std::string, const char*> m = {
        {"RU", "РОССИЯ"},     {"UA", "УКРАИНА"},       {"BY", "БЕЛАРУСЬ"},      {"KZ", "КАЗАХСТАН"},
        {"UZ", "УЗБЕКИСТАН"}, {"KG", "КИРГИЗИЯ"},      {"TJ", "ТАДЖИКИСТАН"},   {"TM", "ТУРКМЕНИЯ"},
        {"AZ", "АЗЕРБАЙДЖАН"}, {"AM", "АРМЕНИЯ"},      {"GE", "ГРУЗИЯ"},        {"MD", "МОЛДАВИЯ"},
        {"LT", "ЛИТВА"},      {"LV", "ЛАТВИЯ"},        {"EE", "ЭСТОНИЯ"},       {"US", "США"},
        {"CA", "КАНАДА"},     {"BR", "БРАЗИЛИЯ"},      {"ES", "ИСПАНИЯ"},       {"JP", "ЯПОНИЯ"},
        {"CR", "КОСТА-РИКА"}, {"PR", "ПУЭРТО-РИКО"},   {"VE", "ВЕНЕСУЭЛА"},     {"PK", "ПАКИСТАН"},
        {"LB", "ЛИВАН"},      {"GY", "ГАЙАНА"},        {"SC", "СЕЙШЕЛЫ"},       {"BM", "БЕРМУДЫ"},
        {"NF", "НОРФОЛК"},    {"CN", "КИТАЙ"},         {"IN", "ИНДИЯ"},         {"DE", "ГЕРМАНИЯ"},
        {"FR", "ФРАНЦИЯ"},    {"GB", "ВЕЛИКОБРИТАНИЯ"}, {"IT", "ИТАЛИЯ"},       {"MX", "МЕКСИКА"},
        {"AR", "АРГЕНТИНА"},  {"CO", "КОЛУМБИЯ"},      {"PH", "ФИЛИППИНЫ"},     {"TR", "ТУРЦИЯ"},
        {"PL", "ПОЛЬША"},     {"AU", "АВСТРАЛИЯ"},     {"EG", "ЕГИПЕТ"},        {"IR", "ИРАН"},
        {"CL", "ЧИЛИ"},       {"PE", "ПЕРУ"},          {"PT", "ПОРТУГАЛИЯ"},    {"GR", "ГРЕЦИЯ"},
        {"IL", "ИЗРАИЛЬ"},    {"FI", "ФИНЛЯНДИЯ"},     {"SE", "ШВЕЦИЯ"},        {"NO", "НОРВЕГИЯ"},
        {"CZ", "ЧЕХИЯ"},      {"BG", "БОЛГАРИЯ"},      {"RO", "РУМЫНИЯ"},       {"RS", "СЕРБИЯ"},
    };
    return m;
}

std::string CountryName(const std::string& code) {
    auto it = CountryNames().find(code);
    return it != CountryNames().end() ? Utf8ToCp1251(it->second) : code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_towns TOWNS.TSV OUTDIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "gen_towns: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    std::getline(in, line);
    std::vector<std::string> head = Split(line);
    auto col = [&](const char* name) {
        auto it = std::find(head.begin(), head.end(), name);
        if (it == head.end()) {
            std::cerr << "gen_towns: no column " << name << "\n";
            std::exit(1);
        }
        return static_cast<std::size_t>(it - head.begin());
    };
    std::size_t cId = col("geonameid"), cAscii = col("ascii_name"), cRu = col("name_ru"), cCountry = col("country"),
                cLat = col("lat"), cLon = col("lon"), cPop = col("population"), cTz = col("timezone"),
                cFeat = col("feature_code");
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> f = Split(line);
        if (f.size() < head.size()) {
            std::cerr << "gen_towns: short line: " << line << "\n";
            return 1;
        }
        Row r;
        r.id = f[cId];
        r.ascii = f[cAscii];
        r.ru = f[cRu];
        r.country = f[cCountry];
        r.lat = std::stold(f[cLat]);
        r.lon = std::stold(f[cLon]);
        r.population = std::stoll(f[cPop]);
        r.timezone = f[cTz];
        r.feature = f[cFeat];
        r.transcribed = r.ru.empty();
        std::string utf8 = r.ru.empty() ? Transcribe(r.ascii) : Russify(r.ru);
        r.base = Cut(UpperCp1251(Utf8ToCp1251(utf8)), 30);
        // Ё as Е: that is how nearly everyone types it, and the search is exact.
        std::replace(r.base.begin(), r.base.end(), '\xA8', '\xC5');
        if (r.base.empty()) continue;
        rows.push_back(std::move(r));
    }
    // Most populous first: the sequential search meets the big towns early, and within a group
    // of equal names the first one keeps the plain name.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.population > b.population; });

    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) groups[rows[i].base].push_back(i);
    std::set<std::string> used;
    for (auto& [base, idx] : groups) {
        rows[idx[0]].name = base;
        used.insert(base);
    }
    for (auto& [base, idx] : groups) {
        const Row& winner = rows[idx[0]];
        for (std::size_t j = 1; j < idx.size(); ++j) {
            Row& r = rows[idx[j]];
            std::vector<std::string> quals;
            if (r.country != winner.country) quals.push_back(CountryName(r.country));
            const Row* centre = nullptr;
            for (const Row& c : rows) {
                if (&c == &r || c.country != r.country || c.base == r.base) continue;
                if ((c.feature != "PPLA" && c.feature != "PPLC") || c.transcribed) continue;
                if (!centre || Distance(r, c) < Distance(r, *centre)) centre = &c;
            }
            if (centre) quals.push_back(centre->base);
            quals.push_back(CountryName(r.country));
            std::string name;
            for (const std::string& q : quals) {
                std::string cand = Compose(base, q);
                if (!used.count(cand)) {
                    name = cand;
                    break;
                }
            }
            for (int n = 2; name.empty(); ++n) {
                std::string cand = Compose(base, quals.back() + " " + std::to_string(n));
                if (!used.count(cand)) name = cand;
            }
            r.name = name;
            used.insert(name);
        }
    }

    std::vector<Bytes> recs;
    std::ostringstream tz;
    tz << "name\tgeonameid\tcountry\ttimezone\tname_source\n";
    for (const Row& r : rows) {
        recs.push_back(EncodeTown(TownRecord{r.name, r.lon, r.lat}));
        tz << Cp1251ToUtf8(r.name) << '\t' << r.id << '\t' << r.country << '\t' << r.timezone << '\t'
           << (r.transcribed ? "transcribed" : "geonames") << '\n';
    }
    try {
        std::string dir = argv[2];
        RecordFile(JoinPath(dir, kTownFileName), kTownRecordSize).create(recs);
        std::string text = tz.str();
        WriteWholeFileAtomic(JoinPath(dir, "towns_tz.tsv"), Bytes(text.begin(), text.end()));
    } catch (const IoError& e) {
        std::cerr << "gen_towns: " << e.what() << "\n";
        return 1;
    }
    std::cout << "gen_towns: " << recs.size() << " towns\n";
    return 0;
}
