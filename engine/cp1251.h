#pragma once
// Code page 1251 <-> UTF-8. The core keeps text as cp1251 bytes; the window and the
// command line convert at their edge.
#include <cstdint>
#include <string>
#include <string_view>

namespace zori {

// Unicode code point of one cp1251 byte. 0x98, unassigned in cp1251, maps to U+0098 so that
// every byte survives a round trip.
char32_t Cp1251ToUnicode(std::uint8_t b);
// The cp1251 byte of a code point, or -1 if it has none.
int UnicodeToCp1251(char32_t c);

std::string Cp1251ToUtf8(std::string_view cp1251);
void AppendUtf8(std::string& out, char32_t c);
// Characters without a cp1251 form become '?'; malformed UTF-8 bytes become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// Upper case of a cp1251 text (Latin and Cyrillic, including Ё/ё).
std::string UpperCp1251(std::string_view cp1251);

}  // namespace zori
