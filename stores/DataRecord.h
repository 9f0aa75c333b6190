#pragma once
// One chart's input as the user entered it: the 230-byte data record of the chart database,
// also the input of every chart the program casts. Texts are cp1251 bytes.
#include <string>

namespace zori {

struct EventBlock {
    std::string date;       // capacity 10, DDMM±YYYY
    char index = 'N';       // "N", "B" or "0".."9": the time-correction mode
    std::string time;       // capacity 6, HHMMSS
    std::string zone;       // capacity 5, ±HHMM
    std::string place;      // capacity 30
};

struct DataRecord {
    std::string name;       // capacity 30
    char sex = '0';         // cp1251 byte: '\xCC' (М), '\xC6' (Ж) or '0'
    std::string birthDate;  // capacity 10
    std::string birthTime;  // capacity 6
    std::string birthZone;  // capacity 5
    std::string birthPlace; // capacity 30
    EventBlock event;       // offsets 87..142
    EventBlock event2;      // offsets 143..198, kept equal to `event` by data entry
    std::string residence;  // capacity 30
};

inline constexpr char kSexMale = '\xCC';    // М
inline constexpr char kSexFemale = '\xC6';  // Ж

}  // namespace zori
