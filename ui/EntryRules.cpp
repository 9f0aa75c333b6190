#include "ui/EntryRules.h"

#include <array>
#include <initializer_list>

#include "engine/counting.h"
#include "engine/cp1251.h"

namespace zori::ui {

namespace {
// Readable UTF-8 here; the program's texts are cp1251, converted once.
using Rows = std::array<std::string, 12>;
Rows ToCp1251(std::initializer_list<const char*> utf8) {
    Rows r;
    std::size_t i = 0;
    for (const char* s : utf8) r[i++] = Utf8ToCp1251(s);
    return r;
}
const Rows& Binds(int language) {
    static const Rows ru = ToCp1251({"N - нет события", "B - первый брак", "0 - Плутон", "1 - Нептун", "2 - Уран",
                                     "3 - Сатурн", "4 - Юпитер", "5 - Марс", "6 - Венера", "7 - Меркурий",
                                     "8 - Луна", "9 - Солнце"});
    static const Rows en = ToCp1251({"N - no event", "B - first marrage", "0 - Pluto", "1 - Neptun", "2 - Uranus",
                                     "3 - Saturn", "4 - Jupiter", "5 - Mars", "6 - Venus", "7 - Mercury",
                                     "8 - Moon", "9 - Sun"});
    return language == 1 ? en : ru;
}
const Rows& Planets(int language) {
    static const Rows ru = ToCp1251({"Карма", "Солнце", "Луна", "Меркурий", "Венера", "Марс", "Юпитер", "Сатурн",
                                     "Уран", "Нептун", "Плутон", "Долгота"});
    static const Rows en = ToCp1251({"Karma", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn",
                                     "Uranus", "Neptun", "Pluto", "Longitude"});
    return language == 1 ? en : ru;
}
}  // namespace

std::string WeekdayName(int weekday) {
    static const std::array<std::string, 8> names = {
        "", Utf8ToCp1251("пн"), Utf8ToCp1251("вт"), Utf8ToCp1251("ср"), Utf8ToCp1251("чт"),
        Utf8ToCp1251("пт"), Utf8ToCp1251("сб"), Utf8ToCp1251("вс")};
    return weekday >= 1 && weekday <= 7 ? names[weekday] : std::string();
}

bool ValidDate(std::string_view date) {
    DateParts d = SplitDate(date);
    if (d.month < 1 || d.month > 12) return false;
    int len = kDaysInMonth[d.month] + (d.month == 2 ? IsLeapYear(d.year) : 0);
    return d.day >= 1 && d.day <= len;
}

bool ValidTime(std::string_view time) {
    DMSParts t = SplitDMS("+" + std::string(time));
    if (t.hours > 24 || t.minutes >= 60 || t.seconds >= 60) return false;
    return t.hours < 24 || (t.minutes == 0 && t.seconds == 0);
}

bool ValidZone(std::string_view zone) {
    DMSParts t = SplitDMS(std::string(zone) + "00");
    return t.hours >= -24 && t.hours <= 24 && t.minutes < 60;
}

char SexFromTyped(char ch) {
    switch (ch) {
        case '\xCC': case '\xEC': case 'M': case 'm': case 'V': case 'v': case '\xDC': case '\xFC':
            return '\xCC';  // М м M m V v Ь ь
        case '\xC6': case '\xE6': case 'W': case 'w': case '\xD6': case '\xF6': case ';': case ':':
            return '\xC6';  // Ж ж W w Ц ц ; :
        default:
            return '0';
    }
}

char SexCycle(char cur) {
    if (cur == '\xCC') return '\xC6';
    if (cur == '\xC6') return '0';
    if (cur == '0') return '\xCC';
    return '0';
}

char IndexFromKey(char ch, bool& openList) {
    openList = false;
    if ((ch >= '0' && ch <= '9') || ch == 'B' || ch == 'N') return ch;
    if (ch == '\xC8') return 'B';  // И, on the key of B
    if (ch == '\xD2') return 'N';  // Т, on the key of N
    openList = true;
    return 'N';
}

char IndexFromText(std::string_view text) {
    if (text.empty()) return 'N';
    char ch = text[0];
    if (ch == '\xC8') return 'B';
    if (ch == '\xD2') return 'N';
    return ch;
}

std::string FixDateOnChange(std::string_view stored, int& caret) {
    std::string s = stored.size() < 9 ? std::string("0101+2011") : std::string(stored);
    if (caret == 5) caret = 7;
    if ((caret == 6 || caret == 7) && s[4] != '+' && s[4] != '-') s = s.substr(0, 4) + "+" + s.substr(5);
    return DigitsOnly(s, 9);
}

std::string EventIndexRow(int language, int row) {
    return row >= 0 && row <= 11 ? Binds(language)[static_cast<std::size_t>(row)] : std::string();
}

std::string ThemePlanetRow(int language, int row) {
    return row >= 0 && row <= 11 ? Planets(language)[static_cast<std::size_t>(row)] : std::string();
}

}  // namespace zori::ui
