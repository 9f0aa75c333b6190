#pragma once
// The rules of the data fields, apart from the widgets: what a field accepts when it is left,
// how typed keys map to the sex and event-index codes, and the date fix-up with its caret.
// Texts are cp1251 bytes, as in the chart record.
#include <string>
#include <string_view>

namespace zori::ui {

// Date DDMM±YYYY: 1 <= month <= 12 and 1 <= day <= length of that month (leap February).
bool ValidDate(std::string_view date);
// Time HHMMSS: hours <= 24, minutes < 60, seconds < 60, and 24 only as 24:00:00.
bool ValidTime(std::string_view time);
// Zone ±HHMM: |hours| <= 24 and minutes < 60.
bool ValidZone(std::string_view zone);

// Sex field: a typed character in either keyboard layout -> "М", "Ж" or "0".
char SexFromTyped(char cp1251);
char SexCycle(char current);  // a click: М -> Ж -> 0 -> М; anything else -> 0

// Event index field: a key as typed. `openList` is set when the key is refused (the field
// then shows "N" and the list opens).
char IndexFromKey(char cp1251, bool& openList);
char IndexFromText(std::string_view text);  // on change: first character, И -> B, Т -> N

// Date fix-up on change. `caret` is the position in the displayed text with its two "/"
// literals (0-1 day, 2 "/", 3-4 month, 5 "/", 6 sign, 7-10 year); it is updated. Returns the
// stored nine characters.
std::string FixDateOnChange(std::string_view stored, int& caret);

std::string WeekdayName(int weekday);  // 1 = "пн" .. 7 = "вс", cp1251
// Rows of the event-index list and of the theme planets for a language byte (0 Russian,
// 1 English); other values fall back to Russian.
std::string EventIndexRow(int language, int row);
std::string ThemePlanetRow(int language, int row);

}  // namespace zori::ui
